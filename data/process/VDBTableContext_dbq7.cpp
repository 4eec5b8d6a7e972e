#include "data/process/VDBTableContext_dbq7.h"

#include "data/process/VDBBaseContext_dbq7.h"
#include "language/engine/errors/LanguageErrors.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/DBQ7Errors.h"

namespace q7 {

using namespace vkit;

VDBTableContext_dbq7::VDBTableContext_dbq7(VDBBaseContext_dbq7* base, VDBQ7TableProxy* table)
    : VDBTableContext(table), fBase(base) {
  if (table) fEngineTable = AdoptRef(table->RetainDBQ7Table());
}

VDBTableContext_dbq7::~VDBTableContext_dbq7() { PopAllRecords(); }

VDBBaseContext* VDBTableContext_dbq7::GetBaseContext() const { return fBase; }

CDBQ7BaseContext* VDBTableContext_dbq7::GetDBQ7BaseContext() const {
  return fBase ? fBase->GetDBQ7BaseContext() : nullptr;
}

CDBQ7Record* VDBTableContext_dbq7::GetCurrentDBQ7Record() const {
  return const_cast<VDBTableContext_dbq7*>(this)->GetCurrentRecord()->GetDBQ7Record();
}

void VDBTableContext_dbq7::_SetCurrentRecord(int64_t position, CDBQ7Record* record) {
  fPosition = position;
  if (record && GetCurrentDBQ7Record() == record) return;
  if (record) {
    VRefPtr<VDBRecord> wrapped = AdoptRef<VDBRecord>(new VDBRecord_dbq7(this, record));
    SetCurrentRecord(wrapped.Get());
  } else {
    if (!GetCurrentDBQ7Record()) return;  // already none
    SetCurrentRecord(nullptr);
  }
  ++fRecordStamp;
  if (fBase) fBase->DidThingsToForget();
}

uint32_t VDBTableContext_dbq7::GetCurrentRecordFieldStamp(sWORD field) const {
  CDBQ7Record* r = GetCurrentDBQ7Record();
  if (!r) return fRecordStamp;
  return (uint32_t(fRecordStamp) << 16) ^ r->GetFieldModificationStamp(field);
}

namespace {
bool IsChanged(const CDBQ7Record* r) { return r && (r->IsModified() || r->IsNew()) && !r->IsReadOnly(); }
}  // namespace

bool VDBTableContext_dbq7::IsCurrentRecordModified(bool withRelated) const {
  if (IsChanged(GetCurrentDBQ7Record())) return true;
  if (!withRelated) return false;
  // A record loaded through an automatic many-to-one relation (or one of its own) counts.
  std::set<VDBTableContext*> related;
  GetAutomaticManyToOneContexts(related);
  for (VDBTableContext* other : related)
    if (IsChanged(other->GetCurrentRecord()->GetDBQ7Record())) return true;
  return false;
}

bool VDBTableContext_dbq7::IsCurrentRecordReadOnly() const {
  CDBQ7Record* r = GetCurrentDBQ7Record();
  return !r || r->IsReadOnly();
}

bool VDBTableContext_dbq7::UnloadCurrentRecord(bool keepPosition) {
  _SetCurrentRecord(keepPosition ? fPosition : 0, nullptr);
  return true;
}

// --- the language's record stack ---------------------------------------------------------

bool VDBTableContext_dbq7::PushRecord() {
  CDBQ7Record* r = GetCurrentDBQ7Record();
  if (!r) return false;
  VRefPtr<CDBQ7Record> copy = AdoptRef(r->RetainPushedCopy());
  if (!copy) return false;
  fPushStack.push_back(copy);
  return true;
}

bool VDBTableContext_dbq7::PullRecord() {
  if (fPushStack.empty()) return false;
  VRefPtr<CDBQ7Record> copy = fPushStack.back();
  fPushStack.pop_back();
  if (CDBQ7Record* r = GetCurrentDBQ7Record()) r->PushedCopyTakesPlace(copy.Get());
  _SetCurrentRecord(fPosition, nullptr);
  copy->LeavesStack();
  _SetCurrentRecord(fPosition, copy.Get());
  return true;
}

void VDBTableContext_dbq7::PopAllRecords() {
  while (!fPushStack.empty()) {
    fPushStack.back()->LeavesStack();
    fPushStack.pop_back();
  }
}

// --- the internal stack ------------------------------------------------------------------

bool VDBTableContext_dbq7::PushCurrentRecordInternally() {
  fInternalStack.push_back({VRefPtr<VDBRecord>(GetCurrentRecord()), fPosition, fRecordStamp});
  SetCurrentRecord(nullptr);
  ++fRecordStamp;
  return true;
}

bool VDBTableContext_dbq7::PullCurrentRecordInternally() {
  if (fInternalStack.empty()) return false;
  InternalEntry e = std::move(fInternalStack.back());
  fInternalStack.pop_back();
  SetCurrentRecord(e.fRecord.Get());
  fPosition = e.fPosition;
  fRecordStamp = e.fStamp;
  return true;
}

bool VDBTableContext_dbq7::SwapCurrentRecordInternally() {
  if (fInternalStack.empty()) return false;
  InternalEntry& e = fInternalStack.back();
  VRefPtr<VDBRecord> current(GetCurrentRecord());
  SetCurrentRecord(e.fRecord.Get());
  e.fRecord = current;
  std::swap(fPosition, e.fPosition);
  std::swap(fRecordStamp, e.fStamp);
  return true;
}

bool VDBTableContext_dbq7::PopCurrentRecordInternally() {
  if (fInternalStack.empty()) return false;
  fInternalStack.pop_back();
  return true;
}

// --- saving ------------------------------------------------------------------------------

bool VDBTableContext_dbq7::_SaveRecord(CDBQ7Record* record) {
  if (!record) return false;
  if ((!record->IsModified() && !record->IsNew()) || record->IsReadOnly()) return true;
  // The engine's errors of this save are those it adds to the current scope; its refusals
  // the language reports by number, beside them.
  VErrorContext* scope = VErrorTaskContext::GetCurrent()->GetLastContext();
  const size_t before = scope->GetErrorCount();
  const VError err = record->Save();
  if (err == VE_OK) return true;
  auto has = [&](VError code) {
    if (err == code) return true;
    const auto& errors = scope->GetErrors();
    for (size_t i = before; i < errors.size(); ++i)
      if (errors[i]->GetError() == code) return true;
    return false;
  };
  const sWORD number = has(VE_DBQ7_DUPLICATE_KEY)     ? kErrQ7_DuplicateKey
                       : has(VE_DBQ7_NULL_NOT_ALLOWED) ? kErrQ7_NullNotAllowed
                       : has(VE_DBQ7_CANNOT_SAVE_RECORD) ? kErrQ7_CannotSave
                                                         : 0;
  if (number) ThrowErrorAndReleaseNoDisplay(new VErrorQ7_generic(number));
  return false;
}

}  // namespace q7
