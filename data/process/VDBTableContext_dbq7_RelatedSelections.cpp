// Selections of a table related to the selection of another table through a relation:
// the one records of the many table's selection, or the many records of the one table's
// selection. The answer goes where the query settings say, as a query's does.
#include "data/language/VQuerySettings.h"
#include "data/process/Progress.h"
#include "data/process/VDBBaseContext_dbq7.h"
#include "data/process/VDBTableContext_dbq7.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7QueryResult.h"
#include "platform/dbq7/CDBQ7Set.h"
#include "platform/dbq7/DBQ7Errors.h"

namespace q7 {

using namespace vkit;

CDBQ7QueryResult* VDBTableContext_dbq7_Table::_ResultOfSelection(CDBQ7Selection* selection, CDBQ7Set* locked) {
  auto* result = new CDBQ7QueryResult();
  if (selection) {
    result->fSelection.Set(selection);
    result->fSet = AdoptRef(selection->ToSet());
    result->fCount = selection->CountRecordsInSelection();
  }
  result->fLockedSet.Set(locked);
  return result;
}

bool VDBTableContext_dbq7_Table::_InstallRelatedSelection(VDBLanguageContext* language, const VQuerySettings& settings,
                                                          CDBQ7Selection* selection, bool related) {
  VRefPtr<CDBQ7QueryResult> result = AdoptRef(related ? _ResultOfSelection(selection, nullptr) : nullptr);
  const bool installed = _InstallQueryResult(language, settings, result.Get());
  return related && installed;
}

bool VDBTableContext_dbq7_Table::RelateOneSelection(VDBLanguageContext* language, sWORD manyTable,
                                                    const VQuerySettings& settings) {
  if (!language && fBase) language = fBase->GetLanguageContext();
  auto* many = fBase ? dynamic_cast<VDBTableContext_dbq7_Table*>(fBase->GetTableContext(manyTable, true)) : nullptr;
  CDBQ7Selection* source = many ? many->GetDBQ7Selection() : nullptr;
  if (!source || !fEngineTable) return _InstallQueryResult(language, settings, nullptr);
  VRefPtr<VProgressIndicator> progress = AdoptRef(CreateProgressIndicator(kActionQuery, true));
  VError err = VE_OK;
  VRefPtr<CDBQ7Selection> found;
  {
    StErrorContextInstaller filter(VE_DBQ7_ACTION_CANCELLED);
    found = AdoptRef(fEngineTable->GetOwner()->RelateOneSelection(source, GetTableNumber(), GetDBQ7BaseContext(),
                                                                   progress.Get(), &err));
  }
  return _InstallRelatedSelection(language, settings, found.Get(), err == VE_OK && found);
}

bool VDBTableContext_dbq7_Table::RelateManySelection(VDBLanguageContext* language, sWORD field,
                                                     VDBQ7TableProxy* oneTable, const VQuerySettings& settings) {
  if (!language && fBase) language = fBase->GetLanguageContext();
  VRefPtr<CDBQ7Field> engineField = AdoptRef(GetTable() ? GetTable()->RetainDBQ7Field(field) : nullptr);
  if (!engineField || !oneTable || !fBase || !fEngineTable) {
    _InstallQueryResult(language, settings, nullptr);
    return false;
  }
  auto* one = dynamic_cast<VDBTableContext_dbq7_Table*>(fBase->GetTableContext(oneTable, true));
  CDBQ7Selection* source = one ? one->GetDBQ7Selection() : nullptr;
  if (!source) return _InstallQueryResult(language, settings, nullptr);
  VRefPtr<VProgressIndicator> progress = AdoptRef(CreateProgressIndicator(kActionQuery, true));
  VError err = VE_OK;
  VRefPtr<CDBQ7Selection> found;
  {
    StErrorContextInstaller filter(VE_DBQ7_ACTION_CANCELLED);
    found = AdoptRef(fEngineTable->GetOwner()->RelateManySelection(source, GetTableNumber(), field,
                                                                    GetDBQ7BaseContext(), progress.Get(), &err));
  }
  return _InstallRelatedSelection(language, settings, found.Get(), err == VE_OK && found);
}

}  // namespace q7
