// Queries, sorts and statistics of an engine table context: an engine query built from the
// query lines runs in the process's engine context; its result is combined with the current
// selection as the scope says and installed where the query settings send it.
#include <cmath>
#include <memory>

#include "data/language/VNamedSelection.h"
#include "data/language/VNamedSet.h"
#include "data/process/ProcessSets.h"
#include "data/process/ArrayOfValues.h"
#include "data/process/Progress.h"
#include "data/process/QueryConversions.h"
#include "data/process/VDBBaseContext_dbq7.h"
#include "data/process/VDBTableContext_dbq7.h"
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/VDataSource.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/cell/ValueKinds.h"
#include "language/values/conversions/ToolboxValues.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/values/VReal.h"
#include "platform/dbq7/CDBQ7ColumnFormula.h"
#include "platform/dbq7/CDBQ7Index.h"
#include "platform/dbq7/CDBQ7QueryText.h"
#include "platform/dbq7/CDBQ7Set.h"
#include "platform/dbq7/DBQ7Errors.h"

namespace q7 {

using namespace vkit;

bool VDBTableContext_dbq7_Table::_Query(CDBQ7Query* query, const VQuerySettings& settings,
                                        CDBQ7QueryResult** outResult) {
  if (outResult) *outResult = nullptr;
  if (!query || !fEngineTable) return false;
  VRefPtr<CDBQ7QueryOptions> options =
      AdoptRef(ConvertQuerySettingsToQueryOptions(settings, fEngineTable.Get(), fSelection.Get(), IsReadOnly()));
  if (!options) return false;
  VRefPtr<VProgressIndicator> progress = AdoptRef(CreateProgressIndicator(kActionQuery, false));
  VError err = VE_OK;
  VRefPtr<CDBQ7QueryResult> result;
  {
    StErrorContextInstaller filter(VE_DBQ7_RECORD_LOCKED, VE_DBQ7_ACTION_CANCELLED);
    result = AdoptRef(fEngineTable->ExecuteQuery(query, GetDBQ7BaseContext(), options.Get(), &err));
  }
  if (outResult) *outResult = result.Forget();
  return err == VE_OK;
}

CDBQ7QueryResult* VDBTableContext_dbq7_Table::_TransformDBQ7Result(const VQuerySettings& settings,
                                                                  CDBQ7QueryResult* result) {
  if (!result) return nullptr;
  switch (settings.GetScope()) {
    case kQueryScopeTable:
    case kQueryScopeSelection:
      result->Retain();
      return result;
    case kQueryScopeRemove: {
      // What the selection keeps, in its order; its first record becomes current.
      CDBQ7Set* found = result->GetSet();
      if (!found || !fSelection) return nullptr;
      VRefPtr<CDBQ7Selection> rest = AdoptRef(fSelection->Clone());
      if (!rest) return nullptr;
      auto& records = rest->RecordsForModify();
      std::erase_if(records, [found](sLONG r) { return found->IsOn(r); });
      auto* transformed = new CDBQ7QueryResult();
      transformed->fCount = rest->CountRecordsInSelection();
      transformed->fSelection = rest;
      return transformed;
    }
    case kQueryScopeAdd: {
      // The union, in record-number order.
      CDBQ7Set* found = result->GetSet();
      if (!found || !fSelection) return nullptr;
      VRefPtr<CDBQ7Set> all = AdoptRef(fSelection->ToSet());
      if (!all || all->Or(*found) != VE_OK) return nullptr;
      auto* transformed = new CDBQ7QueryResult();
      transformed->fCount = all->CountRecordsInSet();
      const uint8_t destination = settings.GetDestination(nullptr, nullptr);
      if (destination == kQueryToCurrentSelection || destination == kQueryToNamedSelection)
        transformed->fSelection = AdoptRef(all->ToSelection());
      transformed->fSet = all;
      return transformed;
    }
    default: return nullptr;
  }
}

bool VDBTableContext_dbq7_Table::_InstallQueryResult(VDBLanguageContext* language, const VQuerySettings& settings,
                                                     CDBQ7QueryResult* result) {
  VRefPtr<CDBQ7QueryResult> r = AdoptRef(_TransformDBQ7Result(settings, result));
  VString name;
  const uint8_t destination = settings.GetDestination(nullptr, &name);
  VRefPtr<CDBQ7Selection> selection = r ? VRefPtr<CDBQ7Selection>(r->GetSelection()) : VRefPtr<CDBQ7Selection>();
  VRefPtr<CDBQ7Set> found = r ? VRefPtr<CDBQ7Set>(r->GetSet()) : VRefPtr<CDBQ7Set>();
  const uint32_t limit = settings.GetLimit();
  if (limit > 0 && selection && selection->CountRecordsInSelection() > sLONG(limit)) {
    selection = AdoptRef(selection->Clone());
    selection->KeepFirst(sLONG(limit));
    found = VRefPtr<CDBQ7Set>();  // it would hold too many
  }
  if (!language && fBase) language = fBase->GetLanguageContext();
  bool done = true;
  switch (destination) {
    case kQueryToCurrentSelection: {
      _InstallSelection(selection.Get());
      // A first record loaded by the engine is kept only when it still heads the selection.
      CDBQ7Record* first = r ? r->GetFirstRecord() : nullptr;
      if (first && (!selection || selection->GetRecordID(1) != first->GetID())) first = nullptr;
      _GotoFirstSelectedRecord(first, 0);
      break;
    }
    case kQueryToSet: {
      VNamedSetList* list = language ? GetProcessSetList(language, true) : nullptr;
      VRefPtr<CDBQ7Set> content = found ? found : AdoptRef(selection ? selection->ToSet() : fEngineTable->NewSet());
      VRefPtr<VNamedSet> set = AdoptRef(VNamedSet::Create(GetTableNumber(), name, content.Get(), -1, -1));
      done = list && set;
      if (done) list->SetNamedSet(set.Get());
      break;
    }
    case kQueryToNamedSelection: {
      VNamedSelectionList* list = language ? GetProcessSelectionList(language, true) : nullptr;
      if (!selection) selection = AdoptRef(fEngineTable->NewSelection(3));
      VRefPtr<VNamedSelection> named = AdoptRef(VNamedSelection::Create(GetTableNumber(), name, selection.Get(), -1, true));
      done = list && named;
      if (done) list->SetNamedSelection(named.Get());
      break;
    }
    case kQueryToVariable: {
      VQ7Pointer* pointer = nullptr;
      settings.GetDestination(&pointer, nullptr);
      sLONG8 count = r ? r->GetCount() : 0;
      if (limit > 0 && count > sLONG8(limit)) count = limit;
      VRefPtr<VDataSource> variable =
          language && pointer ? AdoptRef(CreateDataSourceFromPointer(language, pointer)) : VRefPtr<VDataSource>();
      done = variable && variable->SetLong(sLONG(count)) == 0;
      break;
    }
    default: break;
  }
  if (settings.GetQueryAndLock()) _SetLockedSet(language, r ? r->GetLockedSet() : nullptr);
  return done;
}

bool VDBTableContext_dbq7_Table::Query(VDBLanguageContext* language, const VQueryLines& lines,
                                       const VQuerySettings& settings) {
  if (settings.QueryProduceEmptySelection(fSelection.Get())) return _InstallQueryResult(language, settings, nullptr);
  VRefPtr<CDBQ7Query> query = AdoptRef(ConvertQueryLinesToDBQ7Query(language ? language : (fBase ? fBase->GetLanguageContext() : nullptr), lines, GetTable()));
  CDBQ7QueryResult* raw = nullptr;
  const bool searched = _Query(query.Get(), settings, &raw);
  VRefPtr<CDBQ7QueryResult> result = AdoptRef(raw);
  const bool installed = _InstallQueryResult(language, settings, result.Get());
  return searched && installed;
}

bool VDBTableContext_dbq7_Table::QueryByString(VDBLanguageContext* language, const VString& text,
                                               const VQuerySettings& settings) {
  if (settings.QueryProduceEmptySelection(fSelection.Get())) return _InstallQueryResult(language, settings, nullptr);
  VRefPtr<CDBQ7Query> query = AdoptRef(fEngineTable ? fEngineTable->NewQuery() : nullptr);
  VRefPtr<CDBQ7QueryTextParser> parser = AdoptRef(fEngineTable ? fEngineTable->NewQueryTextParser() : nullptr);
  VRefPtr<CDBQ7QueryResult> result;
  bool searched = false;
  if (query && parser) {
    // A text that does not read searches nothing; a value that does not convert to its
    // field's kind is the language's syntax error rather than the engine's.
    VError err;
    {
      StErrorContextInstaller filter(VE_DBQ7_WRONG_VALUE_KIND);
      err = query->ReadFromText(parser.Get(), text);
    }
    if (err == VE_DBQ7_WRONG_VALUE_KIND) {
      VDBLanguageContext* reporter = language ? language : (fBase ? fBase->GetLanguageContext() : nullptr);
      SyntaxError(reporter, kErrQ7_QueryValueNotConverted, GetTableNumber());
    }
    CDBQ7QueryResult* raw = nullptr;
    searched = err == VE_OK && _Query(query.Get(), settings, &raw);
    result = AdoptRef(raw);
  }
  const bool installed = _InstallQueryResult(language, settings, result.Get());
  return searched && installed;
}

bool VDBTableContext_dbq7_Table::QueryWithArray(VDBLanguageContext* language, sWORD field, const champvar& array,
                                                const VQuerySettings& settings) {
  if (settings.QueryProduceEmptySelection(fSelection.Get())) return _InstallQueryResult(language, settings, nullptr);
  VRefPtr<CDBQ7Field> engineField = AdoptRef(GetTable() ? GetTable()->RetainDBQ7Field(field) : nullptr);
  VDBQ7ArrayOfValues* values = engineField ? VDBQ7ArrayOfValues::Create(array) : nullptr;
  if (!values) {
    _InstallQueryResult(language, settings, nullptr);
    return false;
  }
  VRefPtr<CDBQ7QueryResult> result;
  bool searched = true;
  if (values->Count() > 0) {
    // An empty array searches nothing: the answer is empty.
    VRefPtr<CDBQ7Query> query = AdoptRef(fEngineTable->NewQuery());
    CDBQ7QueryResult* raw = nullptr;
    searched = query->AddCriteriaWithArray(engineField.Get(), values) == VE_OK && _Query(query.Get(), settings, &raw);
    result = AdoptRef(raw);
  }
  values->Release();
  const bool installed = _InstallQueryResult(language, settings, result.Get());
  return searched && installed;
}

bool VDBTableContext_dbq7_Table::GetDistinctValues(VDBLanguageContext* language, sWORD field, champvar& values,
                                                   champvar* counts, const VString* attributePath) {
  if (!fSelection) return true;
  if (attributePath && !counts) return _GetDistinctAttributeValues(field, *attributePath, values);
  VRefPtr<CDBQ7Field> engineField = AdoptRef(GetTable() ? GetTable()->RetainDBQ7Field(field) : nullptr);
  if (!engineField || !IsArrayKind(values.fKind) || (counts && counts->fKind != kCV_ArrayLong)) return false;
  std::vector<VValueSinglePtr> distinct;
  std::vector<sLONG> numbers;
  VError err;
  {
    StErrorContextInstaller filter(VE_DBQ7_ACTION_CANCELLED);
    err = fSelection->GetDistinctValues(engineField.Get(), GetDBQ7BaseContext(), distinct, counts ? &numbers : nullptr);
  }
  if (err != VE_OK) return false;
  if (ResizeArrayCV(values, values.fKind, 0, 0, true) != 0) return false;
  if (counts && ResizeArrayCV(*counts, counts->fKind, 0, 0, true) != 0) return false;
  for (size_t i = 0; i < distinct.size(); ++i) {
    champvar cell;
    if (!distinct[i] || VValueToCV(*distinct[i], cell) != 0) return false;
    const int added = AddCVToArray(values, cell);
    DisposeCV(cell);
    if (added != 0) return false;
    if (counts && AddLongToArray(*counts, numbers[i]) != 0) return false;
  }
  return true;
}

bool VDBTableContext_dbq7_Table::ScanIndex(VDBLanguageContext* language, sWORD field, bool ascending,
                                           const VQuerySettings& settings) {
  VRefPtr<CDBQ7Field> engineField = AdoptRef(GetTable() ? GetTable()->RetainDBQ7Field(field) : nullptr);
  VRefPtr<CDBQ7Index> index = engineField ? AdoptRef(engineField->RetainIndex()) : VRefPtr<CDBQ7Index>();
  if (!index || settings.QueryProduceEmptySelection(fSelection.Get())) return true;
  VRefPtr<CDBQ7QueryOptions> options =
      AdoptRef(ConvertQuerySettingsToQueryOptions(settings, fEngineTable.Get(), fSelection.Get(), IsReadOnly()));
  VError err = VE_OK;
  VRefPtr<CDBQ7QueryResult> result = AdoptRef(new CDBQ7QueryResult());
  {
    StErrorContextInstaller filter(VE_DBQ7_ACTION_CANCELLED);
    result->fSelection = AdoptRef(index->ScanIndex(ascending, GetDBQ7BaseContext(), options.Get(), &err));
  }
  if (result->fSelection) {
    result->fCount = result->fSelection->CountRecordsInSelection();
    result->fSet = AdoptRef(result->fSelection->ToSet());
  }
  const bool installed = _InstallQueryResult(language, settings, err == VE_OK ? result.Get() : nullptr);
  return err == VE_OK && installed;
}

bool VDBTableContext_dbq7_Table::QuerySingle(sWORD field, const VValueSingle& value, bool inSelection,
                                             VValueSingle** outFound, sLONG* outRecord) {
  if (outFound) *outFound = nullptr;
  if (outRecord) *outRecord = -1;
  VRefPtr<CDBQ7Field> engineField = AdoptRef(GetTable() ? GetTable()->RetainDBQ7Field(field) : nullptr);
  if ((inSelection && !fSelection) || !engineField || !fEngineTable) return false;
  sLONG found = -1;
  // The index answers a key without wildcard (or with one only at its end) over the whole
  // table; within a selection the query answers.
  bool useIndex = !inSelection;
  if (value.GetValueKind() == VK_STRING) {
    const VString& text = static_cast<const VString&>(value);
    const VIndex at = text.FindUniChar(kQueryWildcard);
    useIndex = useIndex && at == 0;
  }
  VRefPtr<CDBQ7Index> index = useIndex ? AdoptRef(engineField->RetainIndex()) : VRefPtr<CDBQ7Index>();
  bool answered = false;
  if (index && !index->IsComposite()) {
    StErrorContextInstaller silent(false, true);
    VError err = VE_OK;
    found = index->FindKey({&value}, false, GetDBQ7BaseContext(), &err);
    answered = err == VE_OK;
  }
  if (!answered) {
    StErrorContextInstaller filter(VE_DBQ7_ACTION_CANCELLED);
    VRefPtr<CDBQ7Query> query = AdoptRef(fEngineTable->NewQuery());
    VRefPtr<CDBQ7QueryOptions> options = AdoptRef(fEngineTable->NewQueryOptions());
    options->SetFilter(inSelection ? fSelection.Get() : nullptr);
    options->SetLimit(inSelection ? 0 : 1);
    VRefPtr<CDBQ7QueryResult> result;
    if (query->AddCriteria(engineField.Get(), DBQ7_EqualLike, value) == VE_OK)
      result = AdoptRef(fEngineTable->ExecuteQuery(query.Get(), GetDBQ7BaseContext(), options.Get()));
    if (result && result->GetSelection()) found = result->GetSelection()->GetRecordID(1);
  }
  if (found == -1) return false;
  if (outRecord) *outRecord = found;
  if (outFound) {
    VRefPtr<CDBQ7Record> record = AdoptRef(fEngineTable->LoadRecord(found, DBQ7_ReadOnly, GetDBQ7BaseContext()));
    const VValueSingle* v = record ? record->GetFieldValue(field) : nullptr;
    *outFound = v ? v->Clone() : nullptr;
  }
  return true;
}

bool VDBTableContext_dbq7_Table::SortCurrentSelection(const VSortLines& lines) {
  if (!fSelection) return true;
  VRefPtr<CDBQ7SortingCriteria> criteria = AdoptRef(ConvertSortLinesToDBQ7SortingCriteria(lines, GetTable(), nullptr));
  if (!criteria) return false;
  VRefPtr<VProgressIndicator> progress = AdoptRef(CreateProgressIndicator(kActionSort, true));
  StErrorContextInstaller filter(VE_DBQ7_ACTION_CANCELLED);
  return fSelection->SortSelection(criteria.Get(), GetDBQ7BaseContext()) == VE_OK;
}

namespace {

// The engine's column action of a statistic, -1 for those computed here from others.
sLONG EngineAction(EStatisticalFunction function) {
  switch (function) {
    case kStatSum: return DBQ7_Sum;
    case kStatAverage: return DBQ7_Average;
    case kStatMax: return DBQ7_Max;
    case kStatMin: return DBQ7_Min;
    case kStatSumSquares: return DBQ7_SumSquares;
    case kStatCount: return DBQ7_Count;
    default: return -1;
  }
}

double AsReal(const VValueSingle* v) { return v && !v->IsNull() ? v->GetReal() : 0.0; }

}  // namespace

bool VDBTableContext_dbq7_Table::ComputeStatisticsOnSelection(sWORD field, EStatisticalFunction function,
                                                              CDBQ7Selection* selection, champvar& result,
                                                              const VString* attributePath) {
  if (!selection) return VDBTableContext::ComputeStatisticsOnSelection(field, function, selection, result);
  const bool spread = function == kStatStdDev || function == kStatVariance;
  const sLONG action = EngineAction(function);
  VRefPtr<CDBQ7Field> engineField = AdoptRef(GetTable() ? GetTable()->RetainDBQ7Field(field) : nullptr);
  VRefPtr<CDBQ7ColumnFormula> formula;
  if (fEngineTable) formula = AdoptRef(fEngineTable->NewColumnFormula());
  bool added = formula && engineField;
  const VString path = attributePath ? *attributePath : VString();
  if (added && spread) {
    // From the count n, the sum s and the sum of squares q of one pass:
    // variance (n·q − s²) / ((n − 1)·n), the standard deviation its square root.
    added = formula->AddAction(engineField.Get(), DBQ7_Count, path) &&
            formula->AddAction(engineField.Get(), DBQ7_Sum, path) &&
            formula->AddAction(engineField.Get(), DBQ7_SumSquares, path);
  } else if (added) {
    added = action >= 0 && formula->AddAction(engineField.Get(), action, path);
  }
  VError err = VE_OK;
  if (added) {
    VRefPtr<VProgressIndicator> progress = AdoptRef(CreateProgressIndicator(kActionArrayTransfer, false));
    StErrorContextInstaller filter(VE_DBQ7_ACTION_CANCELLED);
    err = formula->Compute(selection, GetDBQ7BaseContext(), progress.Get());
  }
  std::unique_ptr<VValueSingle> value;
  if (added && err == VE_OK) {
    if (spread) {
      const double n = AsReal(formula->GetResult(1)), s = AsReal(formula->GetResult(2)), q = AsReal(formula->GetResult(3));
      if (n >= 1) {
        const double variance = n < 2 ? 0.0 : (n * q - s * s) / ((n - 1) * n);
        value = std::make_unique<VReal>(function == kStatVariance ? variance : std::sqrt(variance < 0 ? 0.0 : variance));
      }
    } else {
      value.reset(formula->GetFirstResultValue());
    }
  }
  if (!value || value->IsNull() || VValueToCV(*value, result) != 0) {
    result.fKind = kCV_Undefined;
    return false;
  }
  return true;
}

}  // namespace q7
