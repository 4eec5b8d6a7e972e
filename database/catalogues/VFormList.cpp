#include "database/catalogues/VFormList.h"

#include <algorithm>

#include "database/CPseudoResContainer.h"
#include "database/catalogues/CatalogueErrors.h"
#include "database/catalogues/CatalogueRecords.h"
#include "database/resources/ResourceByteSwap.h"
#include "database/resources/ResourceResults.h"
#include "database/security/VSecurityManager.h"
#include "platform/bedrock/errors/VErrorContext.h"

namespace q7 {

using namespace vkit;
using namespace catalogue;

namespace {
constexpr size_t kHeader = VFormList::kHeader;
constexpr size_t kRec = rform::kSize;
}  // namespace

VString rform::GetName() const { return catalogue::GetName(bytes); }
void rform::SetName(const VString& name) { catalogue::SetName(bytes, name); }
sLONG rform::GetFormID() const { return GetLong(bytes, 32); }
sLONG rform::GetMethodID() const { return GetLong(bytes, 36); }
sLONG rform::GetOwner() const { return GetLong(bytes, 52); }
sLONG rform::GetAccess() const { return GetLong(bytes, 56); }
uLONG rform::GetHelpIndex() const { return uLONG(GetLong(bytes, 64)); }
sWORD rform::GetType() const { return GetWord(bytes, 88); }

VFormInfo::VFormInfo(const VFormList* list, const rform& record)
    : fList(list),
      fRecord(record),
      fOwner(AccessNumberToGroup(record.GetOwner())),
      fAccess(AccessNumberToGroup(record.GetAccess())) {}

VQ7Database* VFormInfo::GetDatabase() const { return fList ? fList->GetDatabase() : nullptr; }

bool VFormInfo::IsSameForm(const VFormInfo* other) const {
  if (!other) return false;
  if (other == this) return true;
  return other->fList == fList && other->GetFormID() == GetFormID();
}

bool VFormInfo::IsAllowed(const VSecurityToken* token) const { return token ? token->IsInGroup(fAccess) : fAccess == 0; }

bool VFormInfo::IsEditionAllowed(const VSecurityToken* token) const {
  return token ? token->IsInGroup(fOwner) : fOwner == 0;
}

// ---- loading and conversion

VFormList::VFormList(VQ7Database* database, CPseudoResContainer* container, VDBQ7TableProxy* table, sLONG resID,
                     std::vector<uint8_t> bytes)
    : fDatabase(database), fContainer(container), fTable(table), fResID(resID), fBytes(std::move(bytes)) {}

namespace {
bool IsSoundCatalogue(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < kHeader) return false;
  const sLONG n = GetLong(bytes.data(), 0);
  return n >= 0 && uint64_t(n) * kRec + kHeader <= bytes.size();
}
}  // namespace

std::unique_ptr<VFormList> VFormList::LoadFormList(VQ7Database* database, CPseudoResContainer* container,
                                                   VDBQ7TableProxy* table, sLONG resID) {
  std::vector<uint8_t> bytes;
  if (resID == 0 || !container || container->GetResBytes(kType, resID, bytes) != kRes_OK) return nullptr;
  if (bytes.empty()) bytes.assign(kNewSize, 0);
  // Loading checks nothing more in the original design; a count past the end would have
  // every lookup read outside the resource, so such a catalogue is refused.
  if (!IsSoundCatalogue(bytes)) {
    ThrowError(VE_DB_CATALOGUE_DAMAGED, VString("TFQ7"), VString(sLONG8(resID)));
    return nullptr;
  }
  return std::unique_ptr<VFormList>(new VFormList(database, container, table, resID, std::move(bytes)));
}

std::unique_ptr<VFormList> VFormList::CreateNewFormList(VQ7Database* database, CPseudoResContainer* container,
                                                        VDBQ7TableProxy* table) {
  if (!container) return nullptr;
  sWORD err = 0;
  const sLONG id = container->UniqueID32(kType, &err);
  if (err != 0 || id == 0) return nullptr;
  std::vector<uint8_t> bytes(kNewSize, 0);
  if (container->AddResData(kType, id, bytes.data(), VSize(bytes.size())) != kRes_OK) return nullptr;
  return std::unique_ptr<VFormList>(new VFormList(database, container, table, id, std::move(bytes)));
}

std::unique_ptr<VFormList> VFormList::LoadReadOnly(VQ7Database* database, std::vector<uint8_t> bytes) {
  if (bytes.empty()) bytes.assign(kNewSize, 0);
  if (!IsSoundCatalogue(bytes)) return nullptr;
  return std::unique_ptr<VFormList>(new VFormList(database, nullptr, nullptr, 0, std::move(bytes)));
}

bool VFormList::ConvertTabFormV6Resource(std::vector<uint8_t>& bytes, uint8_t versionA, uint8_t versionB) {
  constexpr size_t kOldHeader = 6, kOld = 270;
  if (bytes.size() < kOldHeader) return false;
  const sWORD count = GetWord(bytes.data(), 0);
  if (count < 0 || kOldHeader + size_t(count) * kOld > bytes.size()) return false;
  std::vector<uint8_t> out(kHeader + size_t(count) * kRec, 0);
  SetLong(out.data(), 0, count);
  SetLong(out.data(), 4, GetWord(bytes.data(), 2));
  SetLong(out.data(), 8, GetWord(bytes.data(), 4));
  for (sLONG i = 0; i < count; ++i) {
    const uint8_t* b = bytes.data() + kOldHeader + size_t(i) * kOld;
    uint8_t* r = out.data() + kHeader + size_t(i) * kRec;
    memcpy(r, b, 32);
    r[0] = std::min<uint8_t>(r[0], 31);
    const int from[8] = {32, 40, 34, 36, 38, 44, 46, 48};
    for (int k = 0; k < 8; ++k) SetLong(r, size_t(32 + 4 * k), GetWord(b, size_t(from[k])));
    const sWORD mark = GetWord(b, 192);
    if (mark == 13877 || mark == 2004) {
      SetLong(r, 64, GetLong(b, 198));
      const sWORD type = GetWord(b, 196);
      SetWord(r, 88, type <= 6 ? type : 0);
    }
    r[90] = (versionB > 14 || mark == 2004) ? b[208] : 0;
    r[91] = b[170];
    memcpy(r + 92, b + 50, 120);
    for (int bit = 0; bit < 8; ++bit) r[212 + bit] = (b[209] >> bit) & 1 ? 0xFF : 0;
    r[220] = b[268];
    r[221] = (versionA >= 15 && (b[207] & 1)) ? 0xFF : 0;
    SetLong(r, 228, GetWord(b, 218));
    SetLong(r, 232, GetWord(b, 220));
    memcpy(r + 236, b + 222, 46);
  }
  bytes = std::move(out);
  return true;
}

void VFormList::ByteSwapResource(void* data, sLONG size, bool fromOther) {
  myAppByteSwapByResType(fromOther, kType, 0, size, data);
}

// ---- lookups

sLONG VFormList::Count() const { return GetLong(fBytes.data(), 0); }
const uint8_t* VFormList::_Record(sLONG pos) const { return fBytes.data() + kHeader + size_t(pos - 1) * kRec; }
uint8_t* VFormList::_Record(sLONG pos) { return fBytes.data() + kHeader + size_t(pos - 1) * kRec; }

sLONG VFormList::_Find(sLONG id) const {
  for (sLONG p = 1, n = Count(); p <= n; ++p)
    if (GetLong(_Record(p), 32) == id) return p;
  return 0;
}

sLONG VFormList::_FindByName(const VString& name) const {
  for (sLONG p = 1, n = Count(); p <= n; ++p)
    if (SameName(GetName(_Record(p)), name)) return p;
  return 0;
}

sLONG VFormList::GetFormIDFromName(const VString& name) const {
  const sLONG p = _FindByName(name);
  return p ? GetLong(_Record(p), 32) : 0;
}

VRefPtr<VFormInfo> VFormList::RetainNthFormInfo(sLONG n) const {
  if (n < 1 || n > Count()) return {};
  rform record;
  memcpy(record.bytes, _Record(n), kRec);
  return AdoptRef(new VFormInfo(this, record));
}
VRefPtr<VFormInfo> VFormList::RetainFormInfo(sLONG id) const { return RetainNthFormInfo(_Find(id)); }
VRefPtr<VFormInfo> VFormList::RetainFormInfo(const VString& name) const { return RetainNthFormInfo(_FindByName(name)); }

sLONG VFormList::GetNthFormID(sLONG n) const { return n >= 2 && n <= Count() ? GetLong(_Record(n), 32) : 0; }

sLONG VFormList::GetFormIndexFromID(sLONG id) const {
  const sLONG p = _Find(id);
  return p ? p : -1;
}

sLONG VFormList::GetDefaultInputFormID() const {
  const sLONG p = GetLong(fBytes.data(), 4);
  return p >= 1 && p <= Count() ? GetLong(_Record(p), 32) : 0;
}

sLONG VFormList::GetDefaultOutputFormID() const {
  const sLONG p = GetLong(fBytes.data(), 8);
  return p >= 1 && p <= Count() ? GetLong(_Record(p), 32) : 0;
}

VString VFormList::MakeUniqueName(const VString& base) const {
  if (base.IsEmpty()) return VString();
  for (sLONG i = 1; i <= 998; ++i) {
    VString candidate(base);
    candidate.AppendLong(i);
    bool used = false;
    for (sLONG p = 1, n = Count(); p <= n && !used; ++p)
      used = GetLong(_Record(p), 32) != 0 && SameName(GetName(_Record(p)), candidate);
    if (!used) return candidate;
  }
  return VString();
}

// ---- changes

bool VFormList::_EndEdition() {
  if (!fContainer) return true;
  return fContainer->AddResData(kType, fResID, fBytes.data(), VSize(fBytes.size())) == kRes_OK;
}

bool VFormList::_ReplaceInfo(VRefPtr<VFormInfo>& info, sLONG pos) {
  info = RetainNthFormInfo(pos);
  return true;
}

bool VFormList::SetFormName(sLONG id, const VString& name) {
  if (!_CanEdit()) return false;
  const sLONG p = _Find(id);
  if (p) SetName(_Record(p), name);
  _EndEdition();  // written even when the form was not found, as editors expect
  return p != 0;
}

bool VFormList::SetFormName(VRefPtr<VFormInfo>& info, const VString& name) {
  if (!_CanEdit() || !info) return false;
  const sLONG p = _Find(info->GetFormID());
  if (!p) return false;
  SetName(_Record(p), name);
  _EndEdition();
  return _ReplaceInfo(info, p);
}

bool VFormList::SetFormMethodID(VRefPtr<VFormInfo>& info, sLONG methodID) {
  if (!_CanEdit() || !info) return false;
  const sLONG p = _Find(info->GetFormID());
  if (!p) return false;
  SetLong(_Record(p), 36, methodID);
  _EndEdition();
  return _ReplaceInfo(info, p);
}

bool VFormList::SetFormAccess(VRefPtr<VFormInfo>& info, sWORD group, bool owner) {
  if (!_CanEdit() || !info) return false;
  const sLONG p = _Find(info->GetFormID());
  if (!p) return false;
  SetLong(_Record(p), owner ? 52 : 56, group);
  _EndEdition();
  return _ReplaceInfo(info, p);
}

bool VFormList::SetFormLegacyInfo(sLONG id, rform& record) {
  if (!_CanEdit()) return false;
  const sLONG p = _Find(id);
  if (!p) return false;
  uint8_t* r = _Record(p);
  memcpy(record.bytes, r, 32);
  record.bytes[0] = std::min<uint8_t>(record.bytes[0], 31);
  const sLONG method = GetLong(r, 36);
  memcpy(r, record.bytes, kRec);
  SetLong(r, 36, method);
  return _EndEdition();
}

bool VFormList::AddFormWithLegacyInfo(sLONG id, const rform& record) {
  if (!_CanEdit()) return false;
  const sLONG n = Count();
  fBytes.resize(size_t(n) * kRec + kNewSize);
  memcpy(_Record(n + 1), record.bytes, kRec);
  SetLong(_Record(n + 1), 32, id);
  SetLong(fBytes.data(), 0, n + 1);
  return _EndEdition();
}

bool VFormList::Remove(sLONG id) {
  if (!_CanEdit()) return false;
  const sLONG input = GetDefaultInputFormID(), output = GetDefaultOutputFormID();
  const sLONG p = _Find(id);
  if (!p) return false;
  const sLONG n = Count();
  memmove(_Record(p), _Record(p + 1), size_t(n - p) * kRec);
  SetLong(fBytes.data(), 0, n - 1);
  fBytes.resize(size_t(n - 1) * kRec + kNewSize);
  memset(fBytes.data() + kHeader + size_t(n - 1) * kRec, 0, kRec);
  auto position = [&](sLONG formID) {
    const sLONG at = formID ? _Find(formID) : 0;
    return at ? at : -1;
  };
  SetLong(fBytes.data(), 4, position(input));
  SetLong(fBytes.data(), 8, position(output));
  return _EndEdition();
}

bool VFormList::SetDefaultForms(const sLONG* outputID, const sLONG* inputID) {
  if (!_CanEdit()) return false;
  if (outputID) SetLong(fBytes.data(), 8, GetFormIndexFromID(*outputID));
  if (inputID) SetLong(fBytes.data(), 4, GetFormIndexFromID(*inputID));
  _EndEdition();
  return true;
}

void VFormList::UpdateTrashedBits() {
  if (!_CanEdit()) return;
  for (sLONG p = 1, n = Count(); p <= n; ++p) _Record(p)[221] = IsTrashedName(_Record(p)) ? 0xFF : 0;
  _EndEdition();
}

bool VFormList::CombineWithAndDetach(VFormList& other) {
  if (!_CanEdit() || !other._CanEdit() || &other == this) return false;
  const sLONG n = Count(), m = other.Count();
  fBytes.resize(kHeader + size_t(n + m) * kRec);
  memcpy(_Record(n + 1), other._Record(1), size_t(m) * kRec);
  SetLong(fBytes.data(), 0, n + m);
  other.fBytes.assign(kNewSize, 0);
  other.fContainer = nullptr;
  other.fResID = 0;
  return _EndEdition();
}

bool VFormList::_RepairNth(sLONG n, const std::function<void(uint8_t*)>& change) {
  if (!_CanEdit() || n < 2 || n > Count()) return false;
  change(_Record(n));
  return _EndEdition();
}

bool VFormList::Repair_SetNthFormName(sLONG n, const VString& name) {
  return _RepairNth(n, [&](uint8_t* r) { SetName(r, name); });
}

bool VFormList::Repair_SetNthFormResourceID(sLONG n, sLONG formID) {
  return _RepairNth(n, [&](uint8_t* r) { SetLong(r, 32, formID); });
}

bool VFormList::Repair_SetNthFormMethodID(sLONG n, sLONG methodID) {
  return _RepairNth(n, [&](uint8_t* r) { SetLong(r, 36, methodID); });
}

bool VFormList::Repair_DuplicatTFQ7WithNewID(sLONG& outNewID) {
  outNewID = 0;
  if (!_CanEdit() || !fContainer) return false;
  sWORD err = 0;
  const sLONG id = fContainer->UniqueID32(kType, &err);
  if (err != 0 || id == 0) return false;
  if (fContainer->AddResData(kType, id, fBytes.data(), VSize(fBytes.size())) != kRes_OK) return false;
  fResID = outNewID = id;
  return true;
}

VFormListIterator& VFormListIterator::operator++() {
  fCurrent = fList ? fList->RetainNthFormInfo(++fPosition) : VRefPtr<VFormInfo>();
  return *this;
}

}  // namespace q7
