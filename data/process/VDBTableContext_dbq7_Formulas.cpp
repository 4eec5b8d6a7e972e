// Queries by formula and formulas applied to the selection. A query formula goes to the
// engine split into its criteria (QueryFormulas.h); one that does not split is evaluated
// here for each record of the search domain, in record-number order of the domain.
#include "data/language/VQuerySettings.h"
#include "data/process/Progress.h"
#include "data/process/QueryFormulas.h"
#include "data/process/VDBBaseContext_dbq7.h"
#include "data/process/VDBTableContext_dbq7.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/values/cell/ValueCell.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/CDBQ7QueryResult.h"
#include "platform/dbq7/CDBQ7Set.h"
#include "platform/system/VProgressIndicator.h"

namespace q7 {

using namespace vkit;

namespace {

// Raises the process's count of formulas run record by record while it lives: the process
// opens no modal dialog meanwhile.
class StRecordByRecord {
 public:
  explicit StRecordByRecord(VDBLanguageContext* language) : fLanguage(language) {
    if (fLanguage) fLanguage->AddEngineFormulaExecution(1);
  }
  ~StRecordByRecord() {
    if (fLanguage) fLanguage->AddEngineFormulaExecution(-1);
  }

 private:
  VDBLanguageContext* fLanguage;
};

}  // namespace

bool VDBTableContext_dbq7_Table::QueryByFormula(VDBLanguageContext* language, FormulaHandle formula, sLONG count,
                                                const champvar* params, const VQuerySettings& settings) {
  if (!language && fBase) language = fBase->GetLanguageContext();
  if (settings.QueryProduceEmptySelection(fSelection.Get())) return _InstallQueryResult(language, settings, nullptr);
  // The database is local: the engine always gets the formula first.
  VRefPtr<CDBQ7Query> query = AdoptRef(ConvertFormulaToDBQ7Query(language, formula, count, params, GetTable()));
  if (query) {
    CDBQ7QueryResult* raw = nullptr;
    const bool searched = _Query(query.Get(), settings, &raw);
    VRefPtr<CDBQ7QueryResult> result = AdoptRef(raw);
    const bool installed = _InstallQueryResult(language, settings, result.Get());
    return searched && installed;
  }
  return _QueryRecordByRecord(language, formula, count, params, settings);
}

bool VDBTableContext_dbq7_Table::_QueryRecordByRecord(VDBLanguageContext* language, FormulaHandle formula, sLONG count,
                                                      const champvar* params, const VQuerySettings& settings) {
  const uint8_t scope = settings.GetScope();
  VRefPtr<CDBQ7Selection> source;
  if (scope == kQueryScopeSelection || scope == kQueryScopeRemove) source = fSelection;
  else if (fEngineTable) source = AdoptRef(fEngineTable->AllRecords(GetDBQ7BaseContext()));
  if (!source || !formula || !language) return _InstallQueryResult(language, settings, nullptr) && source && formula;

  PushCurrentRecordInternally();
  const bool lock = settings.GetQueryAndLock();
  VRefPtr<CDBQ7Set> found = AdoptRef(fEngineTable->NewSet());
  VRefPtr<CDBQ7Set> locked = lock ? AdoptRef(fEngineTable->NewSet()) : VRefPtr<CDBQ7Set>();
  const uLONG stamp = source->GetModificationStamp();
  const sLONG total = source->CountRecordsInSelection();
  const uint32_t limit = settings.GetLimit();
  VRefPtr<VProgressIndicator> progress = AdoptRef(CreateProgressIndicator(kActionQueryByFormula, true));
  if (progress) progress->BeginSession(total, _ProgressTitle(), true);
  bool ok = true;
  sLONG foundCount = 0;
  {
    StRecordByRecord running(language);
    for (sLONG i = 0; i < total && ok; ++i) {
      if (limit > 0 && foundCount >= sLONG(limit)) break;
      if (progress && !progress->Progress(i + 1)) {
        ok = false;
        break;
      }
      const sLONG number = sLONG(source->GetRecordID(i + 1));
      if (number < 0) continue;
      VError err = VE_OK;
      VRefPtr<CDBQ7Record> record =
          AdoptRef(fEngineTable->LoadRecord(number, lock ? DBQ7_QueryLock : DBQ7_ReadOnly, GetDBQ7BaseContext(), &err));
      if (!record) {
        procerr4(language, kActionLoadRecord, kErrQ7_RecordLoadFailed, GetTableNumber(), number);
        ok = false;
        break;
      }
      _SetCurrentRecord(fPosition, record.Get());
      ActivateAutomaticLinks(true, true, true);
      champvar result;
      BuildEmptyCV(kCV_Undefined, 0, result);
      const sWORD error = language->ExecuteFormula(formula, GetTable(), nullptr, 0, &result, count < 0 ? 0 : count,
                                                   count < 0 ? nullptr : const_cast<champvar*>(params));
      const bool isTrue = error == 0 && result.GetKind() == kCV_Boolean && result.GetBool();
      effcv(result);
      if (error != 0) ok = false;
      if (isTrue) {
        if (lock && record->IsReadOnly()) {
          locked->Set(number);
          ok = false;
        }
        found->Set(number);
        ++foundCount;
      }
      // The formula must not change the selection it searches.
      if (source->GetModificationStamp() != stamp) ok = false;
    }
  }
  if (progress) progress->EndSession();
  UnloadCurrentRecord(false);
  ActivateAutomaticLinks(true, true, true);
  PullCurrentRecordInternally();

  VRefPtr<CDBQ7Selection> selection = ok ? AdoptRef(found->ToSelection()) : VRefPtr<CDBQ7Selection>();
  VRefPtr<CDBQ7QueryResult> result = AdoptRef(_ResultOfSelection(selection.Get(), locked.Get()));
  const bool installed = _InstallQueryResult(language, settings, result.Get());
  return ok && installed;
}

bool VDBTableContext_dbq7_Table::ApplyFormula(VDBLanguageContext* language, FormulaHandle formula) {
  if (!language && fBase) language = fBase->GetLanguageContext();
  if (!formula || !language || !fEngineTable) return false;
  VRefPtr<CDBQ7Set> locked = AdoptRef(fEngineTable->NewSet());
  const uint32_t stamp = GetSelectionStamp();
  const sLONG total = CountSelectedRecords();
  VRefPtr<VProgressIndicator> progress = AdoptRef(CreateProgressIndicator(kActionApplyFormula, true));
  if (progress) progress->BeginSession(total, _ProgressTitle(), true);
  bool ok = true;
  {
    StRecordByRecord running(language);
    for (sLONG i = 1; i <= total && ok; ++i) {
      if (progress && !progress->Progress(i)) break;
      if (!GotoSelectedRecord(i - 1, kLoadActivateManyToOne)) {
        ok = false;
        break;
      }
      CDBQ7Record* record = GetCurrentDBQ7Record();
      // A record another process holds is still given to the formula; its save does nothing.
      if (record && record->IsReadOnly()) locked->Set(sLONG(record->GetID()));
      ok = language->ExecuteFormula(formula, GetTable(), nullptr, 3, nullptr) == 0 && GetSelectionStamp() == stamp;
      if (ok && record && GetCurrentDBQ7Record() == record && !record->IsReadOnly()) ok = SaveCurrentRecord(kSaveRelatedRecords);
    }
  }
  UnloadCurrentRecord(true);
  _SetLockedSet(language, locked.Get());
  if (progress) progress->EndSession();
  return ok;
}

}  // namespace q7
