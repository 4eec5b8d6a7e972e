#include "data/process/VDBTableContext_dbq7_SubTable.h"

#include <algorithm>
#include <cmath>

#include "data/language/StatisticsAccumulator.h"
#include "data/language/VQuerySettings.h"
#include "data/language/VSortLines.h"
#include "data/process/QueryConversions.h"
#include "data/process/VDBBaseContext_dbq7.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/values/cell/ValueCell.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/values/VLong8.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7Query.h"
#include "platform/dbq7/CDBQ7Record.h"
#include "platform/dbq7/CDBQ7Relation.h"
#include "platform/dbq7/CDBQ7Selection.h"
#include "platform/dbq7/CDBQ7SortingCriteria.h"
#include "platform/dbq7/CDBQ7Table.h"
#include "platform/dbq7/DBQ7Types.h"

namespace q7 {

using namespace vkit;

// --- the master's side ------------------------------------------------------------------

VDBTableContext_dbq7_SubTable* VDBTableContext_dbq7_Table::CreateSubTableContext(VDBQ7TableProxy* subProxy, sWORD field) {
  VRefPtr<CDBQ7Table> engine = AdoptRef(subProxy ? subProxy->RetainDBQ7Table() : nullptr);
  if (!engine || !fBase) return nullptr;
  auto* sub = new VDBTableContext_dbq7_SubTable(fBase, subProxy, this, field);
  fSubTables.push_back(sub);
  sub->MasterRecordChanged();
  return sub;
}

void VDBTableContext_dbq7_Table::ForgetSubTable(VDBTableContext_dbq7_SubTable* subTable) {
  fSubTables.erase(std::remove(fSubTables.begin(), fSubTables.end(), subTable), fSubTables.end());
}

void VDBTableContext_dbq7_Table::_SetCurrentRecord(int64_t position, CDBQ7Record* record) {
  const uint16_t before = fRecordStamp;
  VDBTableContext_dbq7::_SetCurrentRecord(position, record);
  if (fRecordStamp != before)
    for (VDBTableContext_dbq7_SubTable* sub : fSubTables) sub->MasterRecordChanged();
}

// --- the subtable's context --------------------------------------------------------------

VDBTableContext_dbq7_SubTable::VDBTableContext_dbq7_SubTable(VDBBaseContext_dbq7* base, VDBQ7TableProxy* subProxy,
                                                             VDBTableContext_dbq7_Table* master, sWORD masterField)
    : VDBTableContext_dbq7(base, subProxy), fMaster(master), fMasterField(masterField) {
  VRefPtr<CDBQ7Field> field = AdoptRef(master && master->GetTable() ? master->GetTable()->RetainDBQ7Field(masterField) : nullptr);
  VRefPtr<CDBQ7Relation> relation = AdoptRef(field ? field->RetainSubTableRelation() : nullptr);
  if (relation) fKeyField = sWORD(relation->GetSourceField());
}

VDBTableContext_dbq7_SubTable::~VDBTableContext_dbq7_SubTable() {
  if (fMaster) fMaster->ForgetSubTable(this);
}

bool VDBTableContext_dbq7_SubTable::_AllSubRecords(std::vector<sLONG>& out) const {
  out.clear();
  CDBQ7Record* master = fMaster ? fMaster->GetCurrentDBQ7Record() : nullptr;
  if (!master || !fEngineTable || fKeyField == 0 || master->IsFieldNull(fMasterField)) return false;
  VRefPtr<CDBQ7Field> key = AdoptRef(fEngineTable->RetainNthField(fKeyField));
  VRefPtr<CDBQ7Query> query = AdoptRef(fEngineTable->NewQuery());
  if (!key || !query || query->AddCriteria(key.Get(), DBQ7_Equal, VLong8(master->GetLong8(fMasterField))) != VE_OK)
    return false;
  VError err = VE_OK;
  VRefPtr<CDBQ7Selection> found = AdoptRef(fEngineTable->ExecuteQueryToSelection(query.Get(), GetDBQ7BaseContext(), &err));
  if (!found || err) return false;
  out = found->GetRecords();
  std::sort(out.begin(), out.end());
  return true;
}

bool VDBTableContext_dbq7_SubTable::_Load(sLONG recordNumber, int64_t position) {
  if (CDBQ7Record* current = GetCurrentDBQ7Record(); current && current->GetID() == recordNumber) {
    fPosition = position;  // the same sub-record: only the position moves
    return true;
  }
  VError err = VE_OK;
  VRefPtr<CDBQ7Record> record = AdoptRef(
      fEngineTable->LoadRecord(recordNumber, IsReadOnly() ? DBQ7_ReadOnly : DBQ7_ReadWrite, GetDBQ7BaseContext(), &err));
  _SetCurrentRecord(position, record.Get());
  return bool(record);
}

sLONG VDBTableContext_dbq7_SubTable::CountRecords() const {
  std::vector<sLONG> all;
  _AllSubRecords(all);
  return sLONG(all.size());
}

sLONG VDBTableContext_dbq7_SubTable::CountSelectedRecords() const {
  return fMaster && fMaster->GetCurrentDBQ7Record() ? sLONG(fSelected.size()) : 0;
}

uint32_t VDBTableContext_dbq7_SubTable::GetSelectionStamp() const {
  const uint32_t master = fMaster ? fMaster->GetCurrentRecordStamp() : 0;
  return (master << 16) | fSelectionStamp;
}

void VDBTableContext_dbq7_SubTable::MasterRecordChanged() {
  ++fSelectionStamp;
  _AllSubRecords(fSelected);
  _SetCurrentRecord(fSelected.empty() ? 0 : 1, nullptr);
}

void VDBTableContext_dbq7_SubTable::AllRecords(uint32_t mode) {
  ++fSelectionStamp;
  _AllSubRecords(fSelected);
  FirstRecord(mode);
}

bool VDBTableContext_dbq7_SubTable::GotoSelectedRecord(sLONG index, uint32_t mode) {
  if (index != -1 && (index < 0 || index >= CountSelectedRecords())) return false;
  const int64_t position = index == -1 ? 0 : int64_t(index) + 1;
  if (mode & kLoadPositionOnly) _SetCurrentRecord(position, nullptr);
  else if (index == -1) _SetCurrentRecord(0, nullptr);
  else _Load(fSelected[size_t(index)], position);
  if (mode & (kLoadActivateManyToOne | kLoadActivateOneToMany))
    ActivateAutomaticLinks(mode & kLoadActivateManyToOne, mode & kLoadActivateOneToMany, true);
  return true;  // the index was accepted, even when the sub-record could not be loaded
}

bool VDBTableContext_dbq7_SubTable::GotoRecord(sLONG number, uint32_t mode) {
  if (mode & kLoadPositionOnly) {
    _SetCurrentRecord(fPosition, nullptr);
    return true;
  }
  std::vector<sLONG> all;
  if (!_AllSubRecords(all) || number < 0 || size_t(number) >= all.size()) return false;
  return _Load(all[size_t(number)], fPosition);
}

bool VDBTableContext_dbq7_SubTable::EndSelection() const {
  return GetCurrentSelectedRecordNumber() == -1 || CountSelectedRecords() == 0;
}

bool VDBTableContext_dbq7_SubTable::DeleteSelectedRecord(sLONG index, uint32_t mode) {
  if (index < 0 || index >= CountSelectedRecords()) return false;
  const sLONG number = fSelected[size_t(index)];
  if (CDBQ7Record* current = GetCurrentDBQ7Record(); current && current->GetID() == number) UnloadCurrentRecord(false);
  VError err = VE_OK;
  VRefPtr<CDBQ7Record> record = AdoptRef(fEngineTable->LoadRecord(number, DBQ7_ReadWrite, GetDBQ7BaseContext(), &err));
  if (!record || record->IsReadOnly() || record->Delete() != VE_OK) return false;
  fSelected.erase(fSelected.begin() + index);
  if (mode == 2) fSelected.clear();
  ++fSelectionStamp;
  return true;
}

bool VDBTableContext_dbq7_SubTable::DeleteCurrentRecord(uint32_t mode) {
  const sLONG index = GetCurrentSelectedRecordNumber();
  return index == -1 ? true : DeleteSelectedRecord(index, mode);
}

bool VDBTableContext_dbq7_SubTable::AddNewRecordToSelection() {
  CDBQ7Record* master = fMaster ? fMaster->GetCurrentDBQ7Record() : nullptr;
  if (!master || !fEngineTable || fKeyField == 0) return false;
  VRefPtr<CDBQ7Record> record = AdoptRef(fEngineTable->NewRecord(GetDBQ7BaseContext()));
  if (!record || !_SaveRecord(record.Get())) return false;
  // A master record without sub-records yet gets a link no other has: its first
  // sub-record's number plus one (saved with the master record).
  if (master->IsFieldNull(fMasterField) && master->SetLong8(fMasterField, record->GetID() + 1) != VE_OK) return false;
  if (record->SetLong8(fKeyField, master->GetLong8(fMasterField)) != VE_OK || !_SaveRecord(record.Get())) return false;
  fSelected.push_back(sLONG(record->GetID()));
  ++fSelectionStamp;
  _SetCurrentRecord(int64_t(fSelected.size()), record.Get());
  return true;
}

bool VDBTableContext_dbq7_SubTable::ApplyFormula(VDBLanguageContext* language, FormulaHandle formula) {
  if (!language && fBase) language = fBase->GetLanguageContext();
  std::vector<sLONG> all;
  if (!language || !formula || !_AllSubRecords(all)) return false;
  bool ok = true;
  language->AddEngineFormulaExecution(1);
  for (sLONG index = 0; index < CountSelectedRecords() && ok; ++index) {
    if (!GotoSelectedRecord(index, 0)) continue;
    ok = language->ExecuteFormula(formula, GetTable(), nullptr, 3, nullptr) == 0;
    // The engine keeps sub-records as records of their own table: each is saved here.
    if (ok) ok = _SaveRecord(GetCurrentDBQ7Record());
  }
  language->AddEngineFormulaExecution(-1);
  FirstRecord(0);
  return ok;
}

bool VDBTableContext_dbq7_SubTable::QueryByFormula(VDBLanguageContext* language, FormulaHandle formula, sLONG count,
                                                   const champvar* params, const VQuerySettings& settings) {
  if (!language && fBase) language = fBase->GetLanguageContext();
  std::vector<sLONG> all;
  // Only the plain form: the whole subtable into the current selection, no limit.
  if (!language || !formula || !_AllSubRecords(all) || settings.GetScope() != kQueryScopeTable ||
      settings.GetDestination(nullptr, nullptr) != kQueryToCurrentSelection || settings.GetLimit() != 0)
    return false;
  std::vector<sLONG> found;
  bool ok = true;
  language->AddEngineFormulaExecution(1);
  for (size_t number = 0; number < all.size() && ok; ++number) {
    if (!GotoRecord(sLONG(number), 0)) continue;
    champvar result;
    BuildEmptyCV(kCV_Undefined, 0, result);
    ok = language->ExecuteFormula(formula, GetTable(), nullptr, 0, &result, count < 0 ? 0 : count,
                                  count < 0 ? nullptr : const_cast<champvar*>(params)) == 0;
    if (ok && result.GetKind() == kCV_Boolean && result.GetBool()) found.push_back(all[number]);
    effcv(result);
  }
  language->AddEngineFormulaExecution(-1);
  if (!ok) return false;
  ++fSelectionStamp;
  fSelected = std::move(found);
  FirstRecord(0);
  return true;
}

bool VDBTableContext_dbq7_SubTable::SortCurrentSelection(const VSortLines& lines) {
  VRefPtr<CDBQ7SortingCriteria> criteria = AdoptRef(ConvertSortLinesToDBQ7SortingCriteria(lines, GetTable(), nullptr));
  if (!criteria || !fEngineTable) return false;
  ++fSelectionStamp;
  VRefPtr<CDBQ7Selection> selection = AdoptRef(fEngineTable->NewSelection());
  if (!selection) return false;
  selection->RecordsForModify() = fSelected;
  if (selection->SortSelection(criteria.Get(), GetDBQ7BaseContext()) != VE_OK) return false;
  fSelected = selection->GetRecords();
  return true;
}

bool VDBTableContext_dbq7_SubTable::ComputeStatisticsOnSelection(sWORD field, EStatisticalFunction function,
                                                                 CDBQ7Selection*, champvar& result, const VString*) {
  effcv(result);
  BuildEmptyCV(kCV_Undefined, 0, result);
  if (function == kStatCount) {
    BuildEmptyCV(kCV_Long, 0, result);
    result.SetLong(CountSelectedRecords());
    return true;
  }
  const uint8_t type = GetFieldKind(GetTable(), field);
  if (type != kFieldReal && type != kFieldInteger && type != kFieldLongInteger && type != kFieldInteger64 &&
      type != kFieldFloat)
    return false;
  StatisticsAccumulator statistics;
  for (sLONG number : fSelected) {
    VError err = VE_OK;
    VRefPtr<CDBQ7Record> record = AdoptRef(fEngineTable->LoadRecord(number, DBQ7_ReadOnly, GetDBQ7BaseContext(), &err));
    if (!record) return false;
    // A sub-record without a value counts as 0; the average still divides by the count.
    statistics.Add(record->IsFieldNull(field) ? 0.0 : record->GetReal(field));
  }
  double value = 0;
  if (!statistics.Result(function, value)) return false;
  BuildEmptyCV(kCV_Real, 0, result);
  result.SetReal(value);
  return true;
}

}  // namespace q7
