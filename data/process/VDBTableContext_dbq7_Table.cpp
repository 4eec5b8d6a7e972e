#include "data/language/RecordNumbers.h"
#include "data/language/VArrayColumns.h"
#include "data/language/VNamedSet.h"
#include "data/process/VDBBaseContext_dbq7.h"
#include "data/process/FieldTransfers.h"
#include "data/process/ProcessSets.h"
#include "data/process/Progress.h"
#include "data/process/VDBTableContext_dbq7.h"
#include "data/process/VDBTableContext_dbq7_SubTable.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/errors/LanguageErrors.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/CDBQ7Set.h"
#include "platform/dbq7/DBQ7BagKeys.h"
#include "platform/dbq7/DBQ7Errors.h"

namespace q7 {

using namespace vkit;

namespace {
const VString kLockedSetName("LockedSet");

// The engine's answers that deletions and transfers never report (the records end in
// "LockedSet" instead).
struct StDeletionErrorFilter {
  StErrorContextInstaller fOuter{VE_DBQ7_RECORD_LOCKED, VE_DBQ7_CANNOT_DELETE_RECORD};
  StErrorContextInstaller fInner{VE_DBQ7_ACTION_CANCELLED};
};
}  // namespace

VDBTableContext_dbq7_Table::VDBTableContext_dbq7_Table(VDBBaseContext_dbq7* base, VDBQ7TableProxy* table)
    : VDBTableContext_dbq7(base, table) {}

VDBTableContext_dbq7_Table::~VDBTableContext_dbq7_Table() {
  for (VDBTableContext_dbq7_SubTable* sub : fSubTables) sub->ForgetMaster();
}

sLONG VDBTableContext_dbq7_Table::CountRecords() const {
  return fEngineTable ? sLONG(fEngineTable->CountRecordsInTable(GetDBQ7BaseContext())) : 0;
}

uint32_t VDBTableContext_dbq7_Table::GetSelectionStamp() const {
  // The engine selection's own changes (entries removed, sorted) move the stamp too.
  if (fSelection && fSelection->GetModificationStamp() != fEngineSelectionStamp) {
    fEngineSelectionStamp = fSelection->GetModificationStamp();
    ++fSelectionStamp;
  }
  return fSelectionStamp;
}

void VDBTableContext_dbq7_Table::_InstallSelection(CDBQ7Selection* selection) {
  if (selection == fSelection.Get()) return;
  fSelection.Set(selection);
  fEngineSelectionStamp = selection ? selection->GetModificationStamp() : 0;
  ++fSelectionStamp;
}

void VDBTableContext_dbq7_Table::SetDBQ7Selection(CDBQ7Selection* selection) { _InstallSelection(selection); }

CDBQ7Selection* VDBTableContext_dbq7_Table::GetAndForgetDBQ7Selection() {
  ++fSelectionStamp;
  return fSelection.Forget();
}

void VDBTableContext_dbq7_Table::ReduceCurrentSelection(sLONG count) {
  if (count <= 0) {
    _InstallSelection(nullptr);
    return;
  }
  if (fSelection) fSelection->KeepFirst(count);
  ++fSelectionStamp;
}

sLONG VDBTableContext_dbq7_Table::GetCurrentSelectedRecordNumber() const {
  if (!fSelection || fPosition < 1 || fPosition > CountSelectedRecords() + 1) return -1;
  return sLONG(fPosition - 1);
}

sLONG VDBTableContext_dbq7_Table::GetSelectedRecordNumber(sLONG recordNumber) const {
  if (!fSelection) return -1;
  const sLONG pos = fSelection->GetRecordPos(recordNumber);  // 0-based
  return pos < 0 ? -1 : pos;
}

sLONG VDBTableContext_dbq7_Table::GetRecordNumber(sLONG index) const {
  if (!fSelection || index < 0 || index >= CountSelectedRecords()) return -1;
  return RecordIDToRecordNumber(fSelection->GetRecordID(index + 1));
}

bool VDBTableContext_dbq7_Table::IsRecordLoadable(sLONG recordNumber) const {
  if (recordNumber == -1 || recordNumber == -3 || !fEngineTable) return false;
  StErrorContextInstaller silent(false, true);
  VRefPtr<CDBQ7Record> r = AdoptRef(fEngineTable->LoadRecord(recordNumber, 0, GetDBQ7BaseContext()));
  return bool(r);
}

bool VDBTableContext_dbq7_Table::IsReadOnly() const {
  return fReadOnly || (fBase && fBase->GetExpressionDepth() > 0);
}

void VDBTableContext_dbq7_Table::SetReadOnly(bool readOnly) {
  fReadOnly = readOnly;
  if (fBase) fBase->DidSetTableReadOnly(GetTableNumber(), readOnly);
}

void VDBTableContext_dbq7_Table::ExcludeFromAutoLinkActivation() {
  if (fBase) fBase->ExcludeTableFromAutoLinkActivation(this);
}

void VDBTableContext_dbq7_Table::IncludeInAutoLinkActivation() {
  if (fBase) fBase->IncludeTableInAutoLinkActivation(this);
}

bool VDBTableContext_dbq7_Table::IsExcludedFromAutoLinkActivation() const {
  return fBase && fBase->IsTableExcludedFromAutoLinkActivation(this);
}

// --- loading -----------------------------------------------------------------------------

CDBQ7Record* VDBTableContext_dbq7_Table::_TakeReservedOrNewRecord(CDBQ7Record* reusable) {
  if (fReserved) return fReserved.Forget();
  return fEngineTable ? fEngineTable->NewRecord(GetDBQ7BaseContext(), nullptr, reusable) : nullptr;
}

bool VDBTableContext_dbq7_Table::_GotoRecord(CDBQ7Record* given, int64_t recordID, int64_t position, uint32_t mode) {
  const bool manyToOne = (mode & kLoadActivateManyToOne) != 0, oneToMany = (mode & kLoadActivateOneToMany) != 0;
  if (mode & kLoadPositionOnly) {
    _SetCurrentRecord(position, nullptr);
    ActivateAutomaticLinks(manyToOne, oneToMany, true);
    return true;
  }
  const bool readOnly = (mode & kLoadReadOnly) || IsReadOnly();
  CDBQ7Record* current = GetCurrentDBQ7Record();
  if (current && RecordNumberToRecordID(current->GetID()) == recordID && !current->IsReadOnly() && !readOnly &&
      !current->IsNew()) {
    fPosition = position;  // already loaded for writing: not reloaded
    ActivateAutomaticLinks(manyToOne, oneToMany, true);
    return true;
  }
  _SetCurrentRecord(fPosition, nullptr);
  VRefPtr<CDBQ7Record> record;
  bool engineError = false;
  if (given) {
    record.Set(given);
  } else if (recordID != -1 && fEngineTable) {
    StErrorContextInstaller errors(true);
    VError err = VE_OK;
    record = AdoptRef(fEngineTable->LoadRecord(RecordIDToRecordNumber(recordID), readOnly ? 0 : 1,
                                               GetDBQ7BaseContext(), &err));
    engineError = err != VE_OK || !errors.GetContext()->IsEmpty();
    if (mode & kLoadSilent) errors.Flush();
  }
  const bool result = bool(record);
  if (!record && (mode & kLoadCreateIfMissing)) record = AdoptRef(_TakeReservedOrNewRecord());
  _SetCurrentRecord(position, record.Get());
  if (record) ActivateAutomaticLinks(manyToOne, oneToMany, true);
  if (!result && !(mode & kLoadSilent) && (engineError || (mode & kLoadReportAlways)) && recordID != -1)
    procerr4(fBase ? fBase->GetLanguageContext() : nullptr, kActionLoadRecord, kErrQ7_RecordLoadFailed,
             GetTableNumber(), RecordIDToRecordNumber(recordID));
  return result;
}

bool VDBTableContext_dbq7_Table::GotoSelectedRecord(sLONG index, uint32_t mode) {
  if (index != -1 && (index < 0 || index >= CountSelectedRecords())) return false;
  const int64_t position = index == -1 ? 0 : int64_t(index) + 1;
  int64_t id = -1;
  if (!(mode & kLoadPositionOnly) && fSelection && index != -1) id = fSelection->GetRecordID(sLONG(position));
  return _GotoRecord(nullptr, id, position, mode);
}

bool VDBTableContext_dbq7_Table::GotoRecord(sLONG recordNumber, uint32_t mode) {
  return _GotoRecord(nullptr, RecordNumberToRecordID(recordNumber), fPosition, mode);
}

bool VDBTableContext_dbq7_Table::_GotoFirstSelectedRecord(CDBQ7Record* first, uint32_t mode) {
  if (first) return _GotoRecord(first, first->GetID(), 1, mode);
  if (CountSelectedRecords() > 0) return GotoSelectedRecord(0, mode);
  return UnloadCurrentRecord(false);
}

void VDBTableContext_dbq7_Table::AllRecords(uint32_t mode) {
  if (!fEngineTable) return;
  VError err = VE_OK;
  VRefPtr<CDBQ7Selection> all = AdoptRef(fEngineTable->AllRecords(GetDBQ7BaseContext(), &err));
  if (all) _InstallSelection(all.Get());
  _GotoFirstSelectedRecord(nullptr, mode);
}

bool VDBTableContext_dbq7_Table::NextRecordAfterEndSelection() {
  const sLONG n = CountSelectedRecords();
  _SetCurrentRecord(n > 0 ? n + 1 : 0, nullptr);
  return true;
}

// --- creating and saving -----------------------------------------------------------------

bool VDBTableContext_dbq7_Table::CreateRecord(uint32_t mode) {
  // A current record that nothing but this context holds would go away as the new one
  // replaces it: the engine makes it the new record in place instead (a loop of creations
  // and saves keeps one record).
  VDBRecord* current = GetCurrentRecord();
  CDBQ7Record* reusable = current->GetRefCount() == 1 ? current->GetDBQ7Record() : nullptr;
  VRefPtr<CDBQ7Record> record = AdoptRef(_TakeReservedOrNewRecord(reusable));
  if (record && record.Get() == reusable) {
    // Only the engine form of a record has an engine record.
    static_cast<VDBRecord_dbq7*>(current)->EngineRecordMadeNew();
    ++fRecordStamp;  // the current record was replaced all the same
    if (fBase) fBase->DidThingsToForget();
  } else {
    _SetCurrentRecord(fPosition, record.Get());
  }
  ActivateAutomaticLinks((mode & kLoadActivateManyToOne) != 0, (mode & kLoadActivateOneToMany) != 0, true);
  return true;
}

bool VDBTableContext_dbq7_Table::SaveCurrentRecord(uint32_t mode) {
  CDBQ7Record* record = GetCurrentDBQ7Record();
  if (!record) return true;
  VRefPtr<CDBQ7Record> keep(record);
  const bool wasNew = record->IsNew();
  const bool saved = _SaveRecord(record);
  if ((mode & kSaveSelectsNewRecord) && wasNew) OneRecordSelect();
  if (saved && (mode & kSaveRelatedRecords)) return SaveManyToOneLinkedRecords();
  return saved;
}

bool VDBTableContext_dbq7_Table::SaveManyToOneLinkedRecords() {
  std::set<VDBTableContext*> visited{this};
  return _SaveManyToOneLinkedRecords(visited);
}

sLONG VDBTableContext_dbq7_Table::GetSequenceNumber() {
  CDBQ7Record* current = GetCurrentDBQ7Record();
  if (current && current->IsNew()) return sLONG8TosLONG(current->ReserveRecordNumber());
  if (!fReserved && fEngineTable) fReserved = AdoptRef(fEngineTable->NewRecord(GetDBQ7BaseContext()));
  return fReserved ? sLONG8TosLONG(fReserved->ReserveRecordNumber()) : -1;
}

bool VDBTableContext_dbq7_Table::_BuildSingleRecordSelection(sLONG recordNumber) {
  if (!fSelection) {
    if (!fEngineTable) return false;
    VRefPtr<CDBQ7Selection> one = AdoptRef(fEngineTable->NewSelection(4));
    if (one) one->AppendRecordID(recordNumber);
    _InstallSelection(one.Get());
  } else {
    fSelection->BecomeSingle(recordNumber);
  }
  return bool(fSelection);
}

bool VDBTableContext_dbq7_Table::OneRecordSelect() {
  CDBQ7Record* current = GetCurrentDBQ7Record();
  if (current && !current->IsNew()) {
    _BuildSingleRecordSelection(current->GetID());
    fPosition = 1;
  } else {
    _InstallSelection(nullptr);
    ++fSelectionStamp;
    fPosition = 0;
  }
  return true;
}

bool VDBTableContext_dbq7_Table::AddRecordToSelection(sLONG recordNumber) {
  if (!fSelection) {
    if (!fEngineTable) return false;
    _InstallSelection(AdoptRef(fEngineTable->NewSelection(4)).Get());
  }
  fSelection->AppendRecordID(recordNumber);
  if (GetCurrentLoadedRecordNumber() == recordNumber) fPosition = CountSelectedRecords();
  return true;
}

bool VDBTableContext_dbq7_Table::AddNewRecordToSelection() {
  if (!CreateRecord(kLoadActivateManyToOne)) return false;
  updatechamps(this);
  CDBQ7Record* record = GetCurrentDBQ7Record();
  if (record && _SaveRecord(record)) return AddRecordToSelection(record->GetID());
  UnloadCurrentRecord(false);
  return false;
}

// --- deleting ----------------------------------------------------------------------------

bool VDBTableContext_dbq7_Table::DeleteSelectedRecord(sLONG index, uint32_t mode) {
  if (index < 0 || index >= CountSelectedRecords() || IsReadOnly() || !fEngineTable) return false;
  const sLONG id = fSelection->GetRecordID(index + 1);
  VError err;
  {
    StErrorContextInstaller filter(VE_DBQ7_RECORD_LOCKED);
    err = fEngineTable->DeleteRecord(id, GetDBQ7BaseContext());
  }
  if (err != VE_OK) return false;
  if (CDBQ7Record* current = GetCurrentDBQ7Record(); current && current->GetID() == id) UnloadCurrentRecord(true);
  if (mode == kDeleteLeavesSelection) {
    fSelection->RemoveNthRecord(index + 1);
    ++fSelectionStamp;
  } else if (mode == kDeleteEmptiesSelection) {
    _InstallSelection(nullptr);
  }
  return true;
}

bool VDBTableContext_dbq7_Table::DeleteRecord(sLONG recordNumber) {
  if (IsReadOnly() || !fEngineTable) return false;
  return fEngineTable->DeleteRecord(recordNumber, GetDBQ7BaseContext()) == VE_OK;
}

bool VDBTableContext_dbq7_Table::DeleteSelectedRecords(VDBLanguageContext* language) {
  UnloadCurrentRecord(false);
  if (!fSelection) return true;
  VRefPtr<CDBQ7Set> locked;
  if (IsReadOnly()) {
    locked = AdoptRef(fSelection->ToSet());
  } else {
    locked = AdoptRef(fEngineTable->NewSet());
    StDeletionErrorFilter filter;
    fSelection->DeleteRecords(GetDBQ7BaseContext(), locked.Get());
  }
  _SetLockedSet(language, locked.Get());
  _InstallSelection(nullptr);
  return true;
}

bool VDBTableContext_dbq7_Table::DeleteRecordsInSet(VDBLanguageContext* language, VNamedSet* set, sLONG* outLocked) {
  UnloadCurrentRecord(false);
  if (outLocked) *outLocked = 0;
  if (!set || !fEngineTable) return false;
  VRefPtr<CDBQ7Set> records = AdoptRef(set->ForgetDBQ7Set());
  if (!records) return false;
  VRefPtr<CDBQ7Selection> selection = AdoptRef(records->ToSelection());
  VRefPtr<CDBQ7Set> locked = AdoptRef(fEngineTable->NewSet());
  bool failed = false;
  if (selection && selection->CountRecordsInSelection() > 0) {
    StDeletionErrorFilter filter;
    if (IsReadOnly()) locked = AdoptRef(selection->ToSet());
    else failed = selection->DeleteRecords(GetDBQ7BaseContext(), locked.Get()) != VE_OK && !locked->CountRecordsInSet();
  }
  if (outLocked) *outLocked = locked->CountRecordsInSet();
  records->Minus(*locked);
  if (fSelection) {
    // The deleted records leave the current selection.
    auto& ids = fSelection->RecordsForModify();
    std::erase_if(ids, [&](sLONG id) { return records->IsOn(id); });
    ++fSelectionStamp;
  }
  _SetLockedSet(language, locked.Get());
  return !failed;
}

bool VDBTableContext_dbq7_Table::Truncate() {
  UnloadCurrentRecord(false);
  bool done = false;
  if (!IsReadOnly() && fEngineTable && fBase && fBase->GetTransactionLevel() == 0) {
    StErrorContextInstaller filter(VE_DBQ7_ACTION_CANCELLED);
    VRefPtr<VProgressIndicator> progress = AdoptRef(CreateProgressIndicator(kActionDeletion, true));
    done = fEngineTable->Truncate(GetDBQ7BaseContext(), progress.Get()) == VE_OK;
  }
  _InstallSelection(nullptr);
  return done;
}

void VDBTableContext_dbq7_Table::_SetLockedSet(VDBLanguageContext* language, CDBQ7Set* set) {
  if (!language && fBase) language = fBase->GetLanguageContext();
  if (!language) return;
  VNamedSetList* list = GetProcessSetList(language, true);
  if (!list) return;
  if (set) set->Compact();
  VRefPtr<CDBQ7Set> content = set ? VRefPtr<CDBQ7Set>(set) : AdoptRef(fEngineTable->NewSet());
  VRefPtr<VNamedSet> named = AdoptRef(VNamedSet::Create(GetTableNumber(), kLockedSetName, content.Get(), -1, -1));
  list->SetNamedSet(named.Get());
}

// --- array transfers ---------------------------------------------------------------------

bool VDBTableContext_dbq7_Table::SelectionToArrays(std::vector<FieldAndSourceArray>& arrays, sLONG from, sLONG to) {
  if (!fSelection) return VDBTableContext::SelectionToArrays(arrays, from, to);
  auto* columns = new VArrayColumns(arrays);
  VError err;
  {
    StErrorContextInstaller filter(VE_DBQ7_ACTION_CANCELLED);
    err = fSelection->FillCollection(columns, GetDBQ7BaseContext(), from, to);
  }
  columns->Release();
  return err == VE_OK;
}

void VDBTableContext_dbq7_Table::ArraysToSelection(VDBLanguageContext* language, std::vector<FieldAndSourceArray>& arrays,
                                                   bool, bool) {
  fReserved.Clear();
  if (arrays.empty() || !fEngineTable) return;
  if (!fSelection) _InstallSelection(AdoptRef(fEngineTable->NewSelection(3)).Get());
  auto* columns = new VArrayColumns(arrays);
  VRefPtr<CDBQ7Set> locked = AdoptRef(fEngineTable->NewSet());
  {
    StErrorContextInstaller filter(VE_DBQ7_RECORD_LOCKED, VE_DBQ7_ACTION_CANCELLED);
    VRefPtr<VProgressIndicator> progress = AdoptRef(CreateProgressIndicator(kActionArrayTransfer, false));
    fSelection->WriteCollection(columns, GetDBQ7BaseContext(), locked.Get(), true, progress.Get());
  }
  columns->Release();
  _SetLockedSet(language, locked.Get());
}

// --- locks -------------------------------------------------------------------------------

sLONG VDBTableContext_dbq7_Table::WhoLockedCurrentRecord(sLONG* outProcess, sLONG* outUser, VString& outUserName,
                                                         VString& outHostName, VString& outProcessName) const {
  if (outProcess) *outProcess = 0;
  if (outUser) *outUser = 0;
  CDBQ7Record* current = GetCurrentDBQ7Record();
  if (!current || !fEngineTable) return 6;
  std::vector<std::pair<VString, VString>> info;
  const sLONG status = fEngineTable->WhoLockedRecord(current->GetID(), GetDBQ7BaseContext(), nullptr, &info);
  if (status == 0) return 0;
  for (const auto& entry : info) {
    const VString& key = entry.first;
    const VString& value = entry.second;
    auto number = [&value] { return sLONG(std::strtol(value.ToUTF8().c_str(), nullptr, 10)); };
    if (key == DBQ7BagKeys::task_id.GetName()) { if (outProcess) *outProcess = number(); }
    else if (key == DBQ7BagKeys::userq7_id.GetName()) { if (outUser) *outUser = number(); }
    else if (key == DBQ7BagKeys::user_name.GetName()) outUserName = value;
    else if (key == DBQ7BagKeys::host_name.GetName()) outHostName = value;
    else if (key == DBQ7BagKeys::task_name.GetName()) outProcessName = value;
  }
  return status;
}

}  // namespace q7
