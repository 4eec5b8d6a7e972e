#include "data/language/VNamedSet.h"

#include "data/language/VDBBaseContext.h"
#include "data/language/VDBTableContext.h"
#include "platform/dbq7/CDBQ7Selection.h"
#include "platform/dbq7/CDBQ7Set.h"

namespace q7 {

using namespace vkit;

std::atomic<uint32_t> VNamedSet::sSequence{0};

VNamedSet::VNamedSet(sWORD table, const VString& name, CDBQ7Set* set, sLONG currentRecord, sLONG currentPosition)
    : fTable(table), fName(name), fSet(set), fCurrentRecord(currentRecord), fCurrentPosition(currentPosition),
      fStamp((sSequence.fetch_add(1) + 1) << 16) {}

VNamedSet::VNamedSet(const VNamedSet& other, const VString& name)
    : fTable(other.fTable), fName(name), fSet(AdoptRef(other.fSet->Clone())), fCurrentRecord(other.fCurrentRecord),
      fCurrentPosition(other.fCurrentPosition), fStamp((sSequence.fetch_add(1) + 1) << 16) {}

VNamedSet::~VNamedSet() = default;

VNamedSet* VNamedSet::Create(sWORD table, const VString& name) {
  VRefPtr<CDBQ7Set> set = AdoptRef(CreateSet(GetCritHandle(table)));
  return Create(table, name, set.Get(), -1, -1);
}

VNamedSet* VNamedSet::Create(sWORD table, const VString& name, CDBQ7Set* set, sLONG currentRecord,
                             sLONG currentPosition) {
  return set ? new VNamedSet(table, name, set, currentRecord, currentPosition) : nullptr;
}

VNamedSet* VNamedSet::Create(sWORD table, const VString& name, CDBQ7Set* set, sLONG currentRecord,
                             sLONG currentPosition, uint32_t stamp) {
  VNamedSet* s = Create(table, name, set, currentRecord, currentPosition);
  if (s) s->fStamp = stamp;
  return s;
}

VNamedSet* VNamedSet::Clone(const VString& name) const {
  auto lock = _Lock();
  VNamedSet* copy = new VNamedSet(*this, name);
  if (!copy->fSet) {
    copy->Release();
    return nullptr;
  }
  return copy;
}

std::unique_lock<std::recursive_mutex> VNamedSet::_Lock() const {
  return fLock ? std::unique_lock<std::recursive_mutex>(*fLock) : std::unique_lock<std::recursive_mutex>();
}

uint32_t VNamedSet::GetStamp() const { return fStamp.load(std::memory_order_relaxed); }

void VNamedSet::MakeThreadSafe() {
  if (!fLock) fLock = std::make_unique<std::recursive_mutex>();
}

sLONG VNamedSet::Count() const {
  auto lock = _Lock();
  return fSet->CountRecordsInSet();
}

bool VNamedSet::IsSelected(sLONG record) const {
  auto lock = _Lock();
  return fSet->IsOn(record);
}

VError VNamedSet::Set(sLONG record) {
  auto lock = _Lock();
  VError err = fSet->Set(record);
  _Changed();
  return err;
}

VError VNamedSet::Unset(sLONG record) {
  auto lock = _Lock();
  fSet->Clear(record);
  _Changed();
  return VE_OK;
}

VError VNamedSet::UnsetAll() {
  auto lock = _Lock();
  fSet->ClearAll();
  _Changed();
  return VE_OK;
}

VError VNamedSet::DeAllocate() {
  auto lock = _Lock();
  if (VRefPtr<CDBQ7Set> fresh = AdoptRef(CreateSet(GetCritHandle(fTable)))) fSet = fresh;
  else fSet->ClearAll();
  _Changed();
  return VE_OK;
}

CDBQ7Set* VNamedSet::ForgetDBQ7Set() {
  auto lock = _Lock();
  VRefPtr<CDBQ7Set> fresh = AdoptRef(CreateSet(GetCritHandle(fTable)));
  if (!fresh) return nullptr;
  CDBQ7Set* old = fSet.Get();
  old->Retain();
  fSet = fresh;
  _Changed();
  return old;
}

CDBQ7Set* VNamedSet::CloneDBQ7Set(VError* outErr) const {
  auto lock = _Lock();
  CDBQ7Set* copy = fSet->Clone();
  if (outErr) *outErr = copy ? VE_OK : VE_MEMORY_FULL;
  return copy;
}

CDBQ7Selection* VNamedSet::CreateSelection(CDBQ7BaseContext*, sLONG* outPosition) const {
  auto lock = _Lock();
  CDBQ7Selection* selection = fSet->ToSelection();
  if (!outPosition) return selection;
  *outPosition = -1;
  if (!selection || fCurrentRecord == -1) return selection;
  if (fCurrentPosition != -1 && selection->GetRecordID(fCurrentPosition + 1) == fCurrentRecord) {
    *outPosition = fCurrentPosition;
    return selection;
  }
  const sLONG pos = selection->GetRecordPos(fCurrentRecord);  // 0-based, -1 when absent
  if (pos >= 0) *outPosition = pos;
  else *outPosition = selection->CountRecordsInSelection() == 0 ? -1 : 0;
  return selection;
}

void VNamedSet::SetAllFromCurrentSelection(VDBBaseContext* base) {
  auto lock = _Lock();
  VDBTableContext* table = base ? base->GetTableContext(fTable, true) : nullptr;
  CDBQ7Selection* selection = table ? table->GetDBQ7Selection() : nullptr;
  VRefPtr<CDBQ7Set> set = AdoptRef(selection ? selection->ToSet() : CreateSet(GetCritHandle(fTable)));
  if (set) fSet = set;
  _Changed();
}

void VNamedSet::CopyToCurrentSelection(VDBBaseContext* base) {
  VDBTableContext* table = base ? base->GetTableContext(fTable, true) : nullptr;
  if (!table) return;
  VRefPtr<CDBQ7Selection> selection = AdoptRef(CreateSelection(table->GetDBQ7BaseContext()));
  table->UnloadCurrentRecord(false);
  table->SetDBQ7Selection(selection.Get());
}

sLONG VNamedSet::Next(sLONG record) const {
  auto lock = _Lock();
  return fSet->FindNextOne(record);
}

void VNamedSet::SetRange(VDBBaseContext* base, sLONG first, sLONG last) {
  VDBTableContext* table = base ? base->GetTableContext(fTable, true) : nullptr;
  SetRange(base, table ? table->GetDBQ7Selection() : nullptr, first, last);
}

void VNamedSet::SetRange(VDBBaseContext*, CDBQ7Selection* selection, sLONG first, sLONG last) {
  auto lock = _Lock();
  if (selection) {
    // Positions as the selection's (1-based), clipped to it.
    const sLONG count = selection->CountRecordsInSelection();
    for (sLONG p = std::max<sLONG>(first, 1); p <= std::min(last, count); ++p) fSet->Set(selection->GetRecordID(p));
  }
  _Changed();
}

std::pair<std::unique_lock<std::recursive_mutex>, std::unique_lock<std::recursive_mutex>> VNamedSet::_LockBoth(
    VNamedSet* other) {
  // Always in the same (address) order, so that A with B and B with A at the same time
  // cannot block each other.
  VNamedSet* first = this < other ? this : other;
  VNamedSet* second = this < other ? other : this;
  auto l1 = first->_Lock();
  return {std::move(l1), second->_Lock()};
}

VError VNamedSet::_Combine(VNamedSet* other, Op op) {
  if (!other) return kErrMissingOperand;
  auto locks = _LockBoth(other);
  VError err = op == Op::And ? fSet->And(*other->fSet) : op == Op::Or ? fSet->Or(*other->fSet) : fSet->Minus(*other->fSet);
  if (err == VE_OK) fSet->Compact();
  if (op != Op::And) fCurrentPosition = -1;
  _Changed();
  return err;
}

VError VNamedSet::And(VNamedSet* other) { return _Combine(other, Op::And); }
VError VNamedSet::Or(VNamedSet* other) { return _Combine(other, Op::Or); }
VError VNamedSet::Minus(VNamedSet* other) { return _Combine(other, Op::Minus); }

VError VNamedSet::Or(CDBQ7Set* other) {
  if (!other) return kErrMissingOperand;
  auto lock = _Lock();
  VError err = fSet->Or(*other);
  if (err == VE_OK) fSet->Compact();
  fCurrentPosition = -1;
  _Changed();
  return err;
}

VError VNamedSet::InvertedMinus(VNamedSet* other) {
  if (!other) return kErrMissingOperand;
  auto locks = _LockBoth(other);
  fSet->Invert(other->fSet->GetMaxBit());
  VError err = fSet->And(*other->fSet);
  if (err == VE_OK) fSet->Compact();
  fCurrentPosition = -1;
  _Changed();
  return err;
}

bool VNamedSet::CopyFromNamedSet(VNamedSet* other) {
  if (!other) return false;
  VRefPtr<CDBQ7Set> copy = AdoptRef(other->CloneDBQ7Set(nullptr));
  auto lock = _Lock();
  if (copy) fSet = copy;
  _Changed();
  return bool(copy);
}

VError VNamedSet::WriteToStream(VStream* stream) const {
  auto lock = _Lock();
  return fSet->WriteToStream(stream);
}

VError VNamedSet::FillArrayOfLongs(std::vector<sLONG>& out) const {
  auto lock = _Lock();
  out.clear();
  for (sLONG n = fSet->FindNextOne(0); n >= 0; n = fSet->FindNextOne(n + 1)) out.push_back(n);
  return VE_OK;
}

VError VNamedSet::FillArrayOfBits(std::vector<uint8_t>& out, sLONG count) const {
  auto lock = _Lock();
  out.assign(size_t(std::max<sLONG>(count, 0) + 7) / 8, 0);
  for (sLONG n = fSet->FindNextOne(0); n >= 0 && n < count; n = fSet->FindNextOne(n + 1))
    out[size_t(n) / 8] |= uint8_t(1u << (n % 8));
  return VE_OK;
}

// --- the user set ------------------------------------------------------------------------

const VString& VUserSet::Name() {
  static const VString sName("UserSet");
  return sName;
}

VUserSet* VUserSet::Create(sWORD table) {
  VRefPtr<CDBQ7Set> set = AdoptRef(CreateSet(GetCritHandle(table)));
  return set ? new VUserSet(table, Name(), set.Get(), -1, -1) : nullptr;
}

// --- lists -------------------------------------------------------------------------------

VNamedSetList::VNamedSetList(bool threadSafe) {
  if (threadSafe) fLock = std::make_unique<std::recursive_mutex>();
}

std::unique_lock<std::recursive_mutex> VNamedSetList::_Lock() const {
  return fLock ? std::unique_lock<std::recursive_mutex>(*fLock) : std::unique_lock<std::recursive_mutex>();
}

VRefPtr<VNamedSet> VNamedSetList::GetNamedSet(const VString& name) const {
  auto lock = _Lock();
  auto it = fSets.find(name);
  return it == fSets.end() ? VRefPtr<VNamedSet>() : it->second;
}

void VNamedSetList::SetNamedSet(VNamedSet* set) {
  if (!set) return;
  auto lock = _Lock();
  if (fLock) set->MakeThreadSafe();
  fSets[set->GetName()] = VRefPtr<VNamedSet>(set);
  ++fCounter;
}

bool VNamedSetList::DeleteNamedSet(const VString& name) {
  auto lock = _Lock();
  ++fCounter;
  return fSets.erase(name) != 0;
}

sWORD VNamedSetList::GetServerSetTableNo(const VString& name) const {
  auto lock = _Lock();
  auto it = fServerTables.find(name);
  return it == fServerTables.end() ? 0 : it->second;
}

void VNamedSetList::SetServerSetTableNo(const VString& name, sWORD table) {
  auto lock = _Lock();
  fServerTables[name] = table;
}

void VNamedSetList::GetNames(std::vector<VString>& out) const {
  auto lock = _Lock();
  out.clear();
  for (const auto& [name, set] : fSets) out.push_back(name);
}

}  // namespace q7
