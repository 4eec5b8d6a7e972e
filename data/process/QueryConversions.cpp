#include "data/process/QueryConversions.h"

#include <memory>

#include "data/process/QueryFormulas.h"
#include "data/process/VDBLanguageExpression.h"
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
  // Parts join with "."; a part "[]" (or "[n]") follows its array without one: "a[].b".
  VString joined;
  for (const VString& part : path) {
    if (!joined.IsEmpty() && part.FindUniChar(u'[') != 1) joined.AppendUniChar(u'.');
    joined.AppendString(part);
  }
  if (value->GetValueKind() != VK_TIME) return query->AddAttributeCriteria(engineField.Get(), joined, op, *value) == VE_OK;
  return query->AddAttributeDateCriteria(engineField.Get(), joined, op, static_cast<const VTime&>(*value), localDates) ==
         VE_OK;
}

}  // namespace

CDBQ7Query* ConvertQueryLinesToDBQ7Query(VDBLanguageContext* language, const VQueryLines& lines, VDBQ7TableProxy* proxy) {
  const bool localDates = language && language->IsLocalDates();
  if (lines.GetFormula()) return ConvertFormulaToDBQ7Query(language, lines.GetFormula(), -1, nullptr, proxy);
  VRefPtr<CDBQ7Table> table = AdoptRef(proxy ? proxy->RetainDBQ7Table() : nullptr);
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
    if (formula || lineTable != proxy) {
      // A formula, or a field of another table read as a formula: the engine calls the
      // language back for each record.
      VQ7Database* owner = nullptr;
      FormulaHandle own = nullptr;
      if (!lines.GetNthFormula(n, &owner, &own) || !own) return nullptr;
      if (outFlag) *outFlag = GetFormulaLength(own) != -1;
      auto* expression = new VDBLanguageExpression(database, own, -1, nullptr);
      DisposeFormula(own);
      const bool added = criteria->AddExpressionCriterion(expression, ascending);
      expression->Release();
      if (!added) return nullptr;
      continue;
    }
    VRefPtr<CDBQ7Field> engineField = AdoptRef(proxy->RetainDBQ7Field(field));
    if (!engineField) return nullptr;
    const bool added = path.IsEmpty() ? criteria->AddCriterion(engineField.Get(), ascending)
                                      : criteria->AddAttributeCriterion(engineField.Get(), path, ascending);
    if (!added) return nullptr;
  }
  return criteria.Forget();
}

}  // namespace q7
