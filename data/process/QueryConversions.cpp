#include "data/process/QueryConversions.h"

#include <memory>

#include "language/engine/context/VDBLanguageContext.h"
#include "platform/bedrock/time/VTime.h"
#include "platform/bedrock/values/VLong.h"
#include "platform/dbq7/DBQ7Types.h"

namespace q7 {

using namespace vkit;

namespace {

// The engine comparison of a line; 0 when the line's code has none.
sLONG EngineComparison(uint8_t comparison, bool nullValue) {
  switch (comparison) {
    case kQueryEqual: return nullValue ? DBQ7_IsNull : DBQ7_EqualLike;
    case kQueryNotEqual: return nullValue ? DBQ7_IsNotNull : DBQ7_NotEqualLike;
    case kQueryGreater: return DBQ7_Greater;
    case kQueryGreaterOrEqual: return DBQ7_GreaterOrEqual;
    case kQueryLower: return DBQ7_Lower;
    case kQueryLowerOrEqual: return DBQ7_LowerOrEqual;
    case kQueryKeyword: return DBQ7_ContainsKeyword;
    case kQueryContains: return DBQ7_EqualLike;
    case kQueryNotContains: return DBQ7_NotEqualLike;
    default: return 0;
  }
}

// A date compared inside an object, where dates are JSON texts: a pure date d stands for
// the whole day, so equality becomes [d, d + 1 day) and the other comparisons follow.
bool AddDateAttribute(CDBQ7Query* query, CDBQ7Field* field, const VString& path, sLONG op, const VTime& date,
                      bool arrayPath, bool localDates) {
  sWORD y, mo, d, h, mi, sec, ms;
  date.GetUTCTime(y, mo, d, h, mi, sec, ms);
  VTime day;
  if (arrayPath || !localDates) day.FromUTCTime(y, mo, d, h, mi, sec, ms);
  else day.FromLocalTime(y, mo, d, h, mi, sec, ms);
  const auto text = [](const VTime& t) {
    VString out;
    t.GetJSONString(out);
    return out;
  };
  const auto add = [&](sLONG comparison, const VTime& t) {
    return query->AddAttributeCriteria(field, path, comparison, text(t)) == VE_OK;
  };
  if (h || mi || sec || ms || arrayPath || (y == 0 && mo == 0 && d == 0)) return add(op, day);
  VTime next = day;
  next.AddDays(1, !arrayPath && localDates);
  switch (op) {
    case DBQ7_EqualLike:
      return query->OpenParenthesis() == VE_OK && add(DBQ7_GreaterOrEqual, day) &&
             query->AddLogicalOperator(DBQ7_And) == VE_OK && add(DBQ7_Lower, next) && query->CloseParenthesis() == VE_OK;
    case DBQ7_NotEqualLike:
      return query->OpenParenthesis() == VE_OK && add(DBQ7_Lower, day) && query->AddLogicalOperator(DBQ7_Or) == VE_OK &&
             add(DBQ7_GreaterOrEqual, next) && query->AddLogicalOperator(DBQ7_Or) == VE_OK &&
             query->AddAttributeCriteria(field, path, DBQ7_IsNull, VLong(0)) == VE_OK && query->CloseParenthesis() == VE_OK;
    case DBQ7_Greater: return add(DBQ7_GreaterOrEqual, next);
    case DBQ7_LowerOrEqual: return add(DBQ7_Lower, next);
    default: return add(op, day);
  }
}

bool AddLine(CDBQ7Query* query, const VQueryLines& lines, sLONG n, bool localDates) {
  VDBQ7TableProxy* table = nullptr;
  sWORD field = 0;
  uint8_t comparison = 0, conjunction = 0;
  std::vector<VString> path;
  VValueSingle* raw = nullptr;
  if (!lines.GetNth(n, &table, &field, &comparison, &conjunction, &path, &raw)) return false;
  std::unique_ptr<VValueSingle> value(raw);
  switch (conjunction) {
    case kQueryNoConjunction: break;
    case kQueryAnd:
      if (n > 1 && query->AddLogicalOperator(DBQ7_And) != VE_OK) return false;
      break;
    case kQueryOr:
      if (query->AddLogicalOperator(DBQ7_Or) != VE_OK) return false;
      break;
    case kQueryExcept:
      if (query->AddLogicalOperator(DBQ7_Except) != VE_OK) return false;
      break;
    default: return false;
  }
  const bool nullValue = !value || value->IsNull();
  const sLONG op = EngineComparison(comparison, nullValue);
  if (op == 0) return false;
  if (op == DBQ7_IsNull || op == DBQ7_IsNotNull) value = std::make_unique<VLong>(0);
  if ((comparison == kQueryContains || comparison == kQueryNotContains) && value && value->GetValueKind() == VK_STRING) {
    // "Contains" is an equality with the wildcard on both sides.
    VString text;
    text.AppendUniChar(kQueryWildcard);
    text.AppendString(*static_cast<const VString*>(value.get()));
    text.AppendUniChar(kQueryWildcard);
    value = std::make_unique<VString>(text);
  }
  if (!table) return false;
  VRefPtr<CDBQ7Field> engineField = AdoptRef(table->RetainDBQ7Field(field));
  if (!engineField || !value) return false;
  if (path.empty()) return query->AddCriteria(engineField.Get(), op, *value) == VE_OK;
  VString joined;
  bool arrayPath = false;
  for (const VString& part : path) {
    if (!joined.IsEmpty()) joined.AppendUniChar(u'.');
    joined.AppendString(part);
    arrayPath = arrayPath || part.FindUniChar(u'[') > 0;
  }
  if (value->GetValueKind() != VK_TIME) return query->AddAttributeCriteria(engineField.Get(), joined, op, *value) == VE_OK;
  return AddDateAttribute(query, engineField.Get(), joined, op, static_cast<const VTime&>(*value), arrayPath, localDates);
}

}  // namespace

CDBQ7Query* ConvertQueryLinesToDBQ7Query(VDBLanguageContext* language, const VQueryLines& lines, CDBQ7Table* table) {
  const bool localDates = language && language->IsLocalDates();
  if (!table) return nullptr;
  VRefPtr<CDBQ7Query> query = AdoptRef(table->NewQuery());
  if (!query) return nullptr;
  for (sLONG n = 1; n <= lines.GetCount(); ++n)
    if (!AddLine(query.Get(), lines, n, localDates)) return nullptr;
  return query.Forget();
}

CDBQ7QueryOptions* ConvertQuerySettingsToQueryOptions(const VQuerySettings& settings, CDBQ7Table* table,
                                                      CDBQ7Selection* current, bool readOnly) {
  if (!table) return nullptr;
  CDBQ7QueryOptions* options = table->NewQueryOptions();
  if (!options) return nullptr;
  const uint8_t scope = settings.GetScope();
  const bool combines = scope == kQueryScopeRemove || scope == kQueryScopeAdd;
  options->SetFilter(scope == kQueryScopeSelection || scope == kQueryScopeRemove ? current : nullptr);
  options->SetLimit(settings.GetLimit());
  options->SetRecordLockMode(settings.GetQueryAndLock() ? DBQ7_QueryLock : DBQ7_ReadOnly);
  options->SetWayOfLoadingFirstRecord(!readOnly);
  options->SetWantsLockedSet(settings.GetQueryAndLock());
  switch (settings.GetDestination(nullptr, nullptr)) {
    case kQueryToCurrentSelection:
      options->SetWantedResult(combines ? DBQ7_WantSelectionAndSet : DBQ7_WantSelection);
      options->SetWantsFirstRecord(true);
      break;
    case kQueryToSet:
      options->SetWantedResult(DBQ7_WantSet);
      options->SetWantsFirstRecord(false);
      break;
    case kQueryToNamedSelection:
      options->SetWantedResult(combines ? DBQ7_WantSelectionAndSet : DBQ7_WantSelection);
      options->SetWantsFirstRecord(false);
      break;
    case kQueryToVariable:
      options->SetWantedResult(combines ? DBQ7_WantCountAndSet : DBQ7_WantCount);
      options->SetWantsFirstRecord(false);
      break;
    default: break;
  }
  return options;
}

CDBQ7QueryOptions* CreateStandardQueryOptions(CDBQ7Table* table, bool readOnly) {
  if (!table) return nullptr;
  CDBQ7QueryOptions* options = table->NewQueryOptions();
  if (!options) return nullptr;
  options->SetFilter(nullptr);
  options->SetRecordLockMode(DBQ7_ReadOnly);
  options->SetWantsLockedSet(false);
  options->SetWantedResult(DBQ7_WantSelection);
  options->SetWantsFirstRecord(true);
  options->SetWayOfLoadingFirstRecord(!readOnly);
  return options;
}

CDBQ7SortingCriteria* ConvertSortLinesToDBQ7SortingCriteria(const VSortLines& lines, VDBQ7TableProxy* proxy,
                                                            bool* outFlag) {
  if (outFlag) *outFlag = true;
  if (!proxy) return nullptr;
  VRefPtr<CDBQ7Table> table = AdoptRef(proxy->RetainDBQ7Table());
  if (!table) return nullptr;
  VRefPtr<CDBQ7SortingCriteria> criteria = AdoptRef(table->NewSortingCriteria());
  if (!criteria) return nullptr;
  for (sLONG n = 1; n <= lines.GetCount(); ++n) {
    VDBQ7TableProxy* lineTable = nullptr;
    sWORD field = 0;
    FormulaHandle formula = nullptr;
    bool ascending = true;
    VString database, path;
    lines.GetNth(n, &lineTable, &field, &formula, &ascending, &database, &path);
    if (formula || lineTable != proxy) return nullptr;
    VRefPtr<CDBQ7Field> engineField = AdoptRef(proxy->RetainDBQ7Field(field));
    if (!engineField) return nullptr;
    const bool added = path.IsEmpty() ? criteria->AddCriterion(engineField.Get(), ascending)
                                      : criteria->AddAttributeCriterion(engineField.Get(), path, ascending);
    if (!added) return nullptr;
  }
  return criteria.Forget();
}

}  // namespace q7
