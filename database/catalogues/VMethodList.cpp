#include "database/catalogues/VMethodList.h"

#include <algorithm>

#include "database/CPseudoResContainer.h"
#include "database/VQ7Database.h"
#include "database/catalogues/CatalogueErrors.h"
#include "database/catalogues/CatalogueRecords.h"
#include "database/resources/CPseudoResDBQ7.h"
#include "database/resources/ResourceByteSwap.h"
#include "database/resources/ResourceResults.h"
#include "database/resources/VResourceChain.h"
#include "database/security/VSecurityManager.h"
#include "platform/bedrock/errors/VErrorContext.h"

namespace q7 {

using namespace vkit;
using namespace catalogue;

namespace {
constexpr size_t kHeader = 8;
constexpr size_t kRec = procrec::kSize;
constexpr uint16_t kMarker = 0xFFFF;
}  // namespace

// ---- procrec

VString procrec::GetName() const { return catalogue::GetName(bytes); }
void procrec::SetName(const VString& name) { catalogue::SetName(bytes, name); }
sLONG procrec::GetID() const { return GetLong(bytes, 32); }
void procrec::SetID(sLONG id) { SetLong(bytes, 32, id); }
sLONG procrec::GetOwner() const { return GetLong(bytes, 36); }
sLONG procrec::GetAccess() const { return GetLong(bytes, 40); }
sWORD procrec::GetRESTTable() const { return GetWord(bytes, 54); }

// ---- VMethodInfo

VMethodInfo::VMethodInfo(const VMethodList* list, const procrec& record)
    : fList(list),
      fRecord(record),
      fOwner(AccessNumberToGroup(record.GetOwner())),
      fAccess(AccessNumberToGroup(record.GetAccess())) {}

VQ7Database* VMethodInfo::GetQ7Database() const { return fList ? fList->GetDatabase() : nullptr; }

IQ7Database* VMethodInfo::GetDatabase() const {
  VQ7Database* db = GetQ7Database();
  return db ? db->GetProcessDatabase() : nullptr;
}

void VMethodInfo::GetDecoratedName(VString& outName) const {
  outName = fRecord.GetName();
  VQ7Database* db = GetQ7Database();
  if (db && db != GetApplicationDatabase() && db != GetDialogsDatabase()) {
    VString name;
    db->GetName(name, true);
    outName.AppendCString(" (");
    outName.AppendString(name);
    outName.AppendCString(")");
  }
}

bool VMethodInfo::IsCompilerMethod() const { return fRecord.GetName().BeginsWith(VString("Compiler")); }

bool VMethodInfo::IsVisible(bool includeInvisible) const {
  if (fRecord.IsTrashed()) return false;
  return !fRecord.IsInvisible() || includeInvisible;
}

sLONG VMethodInfo::GetIconID() const {
  if (fRecord.IsPublishedSoap()) return fRecord.IsPublishedWsdl() ? 613 : 611;
  if (fRecord.IsPublishedWeb()) return 612;
  return fRecord.IsInvisible() ? 618 : 602;
}

bool VMethodInfo::IsAllowed(const VSecurityToken* token) const {
  return token ? token->IsInGroup(fAccess) : fAccess == 0;
}

// ---- loading and conversion

VMethodList::VMethodList(VQ7Database* database, CPseudoResContainer* container, sLONG resID,
                         std::vector<uint8_t> bytes, bool editable)
    : fDatabase(database), fContainer(container), fResID(resID), fBytes(std::move(bytes)), fEditable(editable) {
  if (fContainer) fContainer->GetResStamp(kType, fResID, fStamp);
}

namespace {
bool IsSoundCatalogue(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < kHeader) return false;
  uint16_t marker;
  memcpy(&marker, bytes.data(), 2);
  const sLONG n = GetLong(bytes.data(), 4);
  return marker == kMarker && n >= 0 && uint64_t(n) * kRec + kHeader <= bytes.size();
}
}  // namespace

std::unique_ptr<VMethodList> VMethodList::LoadProjectMethodList(VQ7Database* database, CPseudoResContainer* container,
                                                                sLONG resID) {
  std::vector<uint8_t> bytes;
  if (!container || container->GetResBytes(kType, resID, bytes) != kRes_OK) {
    ThrowError(VE_DB_CATALOGUE_DAMAGED, VString("TPQ7"), VString(sLONG8(resID)));
    return nullptr;
  }
  if (bytes.empty()) bytes = CreateNewMethodListResource();
  if (!IsSoundCatalogue(bytes)) {
    ThrowError(VE_DB_CATALOGUE_DAMAGED, VString("TPQ7"), VString(sLONG8(resID)));
    return nullptr;
  }
  return std::unique_ptr<VMethodList>(new VMethodList(database, container, resID, std::move(bytes), true));
}

std::unique_ptr<VMethodList> VMethodList::LoadReadOnly(VQ7Database* database, std::vector<uint8_t> bytes,
                                                       uint8_t version) {
  if (bytes.empty()) bytes = CreateNewMethodListResource();
  else if (!ConvertTabProcV6Resource(bytes, version)) return nullptr;
  if (!IsSoundCatalogue(bytes)) return nullptr;
  return std::unique_ptr<VMethodList>(new VMethodList(database, nullptr, 0, std::move(bytes), false));
}

std::unique_ptr<VMethodList> VMethodList::LoadDialQ7ProjectMethodList(VQ7Database* database,
                                                                      const VResourceChain& chain, sWORD resID) {
  MacResHandle resource = chain.GetResource(kType, resID);
  if (!resource) return LoadReadOnly(database, {}, 15);
  return LoadReadOnly(database, resource->fData, 15);
}

std::vector<uint8_t> VMethodList::CreateNewMethodListResource() {
  std::vector<uint8_t> bytes(kHeader + kRec, 0);
  memcpy(bytes.data(), &kMarker, 2);
  return bytes;
}

bool VMethodList::ConvertTabProcV6Resource(std::vector<uint8_t>& bytes, uint8_t version) {
  constexpr size_t kOld = 44;
  if (bytes.size() % kOld != 0) return false;
  const size_t n = bytes.size() / kOld;
  std::vector<uint8_t> out(kHeader + n * kRec, 0);
  memcpy(out.data(), &kMarker, 2);
  SetLong(out.data(), 4, sLONG(n));
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* b = bytes.data() + i * kOld;
    uint8_t* r = out.data() + kHeader + i * kRec;
    memcpy(r, b, 32);
    r[0] = std::min<uint8_t>(r[0], 31);
    SetLong(r, 32, GetWord(b, 32));
    SetLong(r, 36, GetWord(b, 38));
    SetLong(r, 40, GetWord(b, 40));
    const uint16_t flags = uint16_t(GetWord(b, 34));
    r[44] = flags & 1;
    r[45] = (flags >> 1) & 1;
    r[46] = (flags >> 2) & 1;
    r[47] = ((flags >> 3) & 1) ? 0 : 1;
    r[48] = version > 14 ? (flags >> 4) & 1 : 0;
    r[50] = version >= 16 ? (flags >> 6) & 1 : 0;
  }
  bytes = std::move(out);
  return true;
}

void VMethodList::ByteSwapResource(void* data, sLONG size, bool fromOther) {
  myAppByteSwapByResType(fromOther, kType, 0, size, data);
}

// ---- lookups

sLONG VMethodList::Count() const { return GetLong(fBytes.data(), 4); }

const uint8_t* VMethodList::_Record(sLONG pos) const { return fBytes.data() + kHeader + size_t(pos - 1) * kRec; }
uint8_t* VMethodList::_Record(sLONG pos) { return fBytes.data() + kHeader + size_t(pos - 1) * kRec; }

sLONG VMethodList::_FindByNameUsingIndex(const VString& name) const {
  const sLONG n = Count();
  if (fNameIndex.size() != size_t(n) || fCollation != CollationIdentity()) {
    fNameIndex.resize(size_t(n));
    for (sLONG i = 0; i < n; ++i) fNameIndex[size_t(i)] = i;
    fCollation = CollationIdentity();
    std::vector<VString> names(static_cast<size_t>(n));
    for (sLONG i = 0; i < n; ++i) names[size_t(i)] = GetName(_Record(i + 1));
    std::stable_sort(fNameIndex.begin(), fNameIndex.end(),
                     [&](sLONG a, sLONG b) { return NameLess(names[size_t(a)], names[size_t(b)]); });
  }
  auto it = std::lower_bound(fNameIndex.begin(), fNameIndex.end(), name, [&](sLONG pos, const VString& key) {
    return CompareForLookup(GetName(_Record(pos + 1)), key) < 0;
  });
  if (it != fNameIndex.end() && SameName(GetName(_Record(*it + 1)), name)) return *it + 1;
  return 0;
}

sLONG VMethodList::_FindByIDUsingIndex(sLONG id) const {
  const sLONG n = Count();
  if (fIDIndex.size() != size_t(n)) {
    fIDIndex.clear();
    for (sLONG pos = 1; pos <= n; ++pos) fIDIndex.emplace(GetLong(_Record(pos), 32), pos);
  }
  auto it = fIDIndex.find(id);
  return it == fIDIndex.end() ? 0 : it->second;
}

sLONG VMethodList::_FindByIDScanning(sLONG id) const {
  for (sLONG pos = 1, n = Count(); pos <= n; ++pos)
    if (GetLong(_Record(pos), 32) == id) return pos;
  return 0;
}

sLONG VMethodList::GetMethodIDFromName(const VString& name) const {
  const sLONG pos = _FindByNameUsingIndex(name);
  return pos ? GetLong(_Record(pos), 32) : 0;
}

bool VMethodList::GetMethodName(sLONG id, VString& outName) const {
  const sLONG pos = _FindByIDUsingIndex(id);
  if (!pos) {
    outName.Clear();
    return false;
  }
  outName = GetName(_Record(pos));
  return true;
}

VRefPtr<VMethodInfo> VMethodList::RetainNthMethodInfo(sLONG n) const {
  if (n < 1 || n > Count()) return {};
  procrec record;
  memcpy(record.bytes, _Record(n), kRec);
  return AdoptRef(new VMethodInfo(this, record));
}

VRefPtr<VMethodInfo> VMethodList::RetainMethodInfo(sLONG id) const { return RetainNthMethodInfo(_FindByIDUsingIndex(id)); }

VRefPtr<VMethodInfo> VMethodList::RetainMethodInfo(const VString& name) const {
  return RetainNthMethodInfo(_FindByNameUsingIndex(name));
}

VRefPtr<VMethodInfo> VMethodList::RetainExportedMethodInfo(sLONG& pos) const {
  for (sLONG p = std::max<sLONG>(pos, 1), n = Count(); p <= n; ++p) {
    if (_Record(p)[50]) {
      pos = p;
      return RetainNthMethodInfo(p);
    }
  }
  return {};
}

bool VMethodList::HasAtLeastOneExportedMethod() const {
  for (sLONG p = 1, n = Count(); p <= n; ++p)
    if (_Record(p)[50] && !_Record(p)[48]) return true;
  return false;
}

void VMethodList::GetCompilerMethods(std::vector<sLONG>& outIDs) const {
  const VString prefix("Compiler_");
  for (sLONG p = 1, n = Count(); p <= n; ++p) {
    const VString name = GetName(_Record(p));
    if (name.GetLength() >= prefix.GetLength() && SameName(VString(name.GetCPointer(), prefix.GetLength()), prefix))
      outIDs.push_back(GetLong(_Record(p), 32));
  }
}

void VMethodList::GetRemoteMethods(std::vector<sLONG>& outIDs) const {
  for (sLONG p = 1, n = Count(); p <= n; ++p)
    if (_Record(p)[52]) outIDs.push_back(GetLong(_Record(p), 32));
}

void VMethodList::GetRESTMethods(sWORD table, std::vector<VRefPtr<VMethodInfo>>& outMethods) const {
  for (sLONG p = 1, n = Count(); p <= n; ++p) {
    const uint8_t* r = _Record(p);
    if (!r[48] && r[53] != 0 && (table == 0 || GetWord(r, 54) == table)) outMethods.push_back(RetainNthMethodInfo(p));
  }
}

// ---- changes

void VMethodList::_ClearIndexes() {
  fNameIndex.clear();
  fIDIndex.clear();
}

void VMethodList::_SetCount(sLONG n) { SetLong(fBytes.data(), 4, n); }

void VMethodList::_Changed() {
  if (fDatabase) fDatabase->MethodsChanged();
}

bool VMethodList::_BeginEdition() {
  if (!fEditable || !fDatabase) return false;
  Reload();
  return true;
}

bool VMethodList::_EndEdition(bool save) {
  if (!save || !fContainer) return true;
  const sWORD err = fContainer->AddResData(kType, fResID, fBytes.data(), VSize(fBytes.size()));
  fContainer->GetResStamp(kType, fResID, fStamp);
  return err == kRes_OK;
}

void VMethodList::Reload() {
  if (!fContainer) return;
  uLONG stamp = 0;
  if (fContainer->GetResStamp(kType, fResID, stamp) != kRes_OK || stamp == fStamp) return;
  std::vector<uint8_t> bytes;
  if (fContainer->GetResBytes(kType, fResID, bytes) != kRes_OK) return;
  if (bytes.empty()) bytes = CreateNewMethodListResource();
  if (!IsSoundCatalogue(bytes)) return;  // keep the catalogue we have rather than a damaged one
  fStamp = stamp;
  fBytes = std::move(bytes);
  _ClearIndexes();
}

bool VMethodList::SetMethodName(sLONG id, const VString& name) {
  if (!_BeginEdition()) return false;
  const sLONG pos = _FindByIDUsingIndex(id);
  if (!pos) return false;
  SetName(_Record(pos), name);
  if (fContainer) fContainer->SetResName(FourCC("CCQ7"), id, VString());
  fNameIndex.clear();
  const bool ok = _EndEdition(true);
  _Changed();
  return ok;
}

bool VMethodList::AddMethodWithLegacyInfo(sLONG id, const procrec& record) {
  if (!_BeginEdition()) return false;
  const sLONG n = Count();
  fBytes.resize(kHeader + size_t(n + 1) * kRec);
  memcpy(_Record(n + 1), record.bytes, kRec);
  SetLong(_Record(n + 1), 32, id);
  _SetCount(n + 1);
  _ClearIndexes();
  const bool ok = _EndEdition(true);
  _Changed();
  return ok;
}

bool VMethodList::SetMethodLegacyInfo(sLONG id, const procrec& record) {
  if (!_BeginEdition()) return false;
  const sLONG pos = _FindByIDUsingIndex(id);
  if (!pos) return false;
  uint8_t* r = _Record(pos);
  uint8_t keep[36];
  memcpy(keep, r, 36);  // name and ID
  memcpy(r, record.bytes, kRec);
  memcpy(r, keep, 36);
  if (fContainer) fContainer->SetResName(FourCC("CCQ7"), id, VString());
  fNameIndex.clear();
  const bool ok = _EndEdition(true);
  _Changed();
  return ok;
}

bool VMethodList::Remove(sLONG id) {
  if (!_BeginEdition()) return false;
  const sLONG pos = _FindByIDScanning(id);
  if (!pos) return false;
  const sLONG n = Count();
  fBytes.erase(fBytes.begin() + ptrdiff_t(kHeader + size_t(pos - 1) * kRec),
               fBytes.begin() + ptrdiff_t(kHeader + size_t(pos) * kRec));
  fBytes.resize(kHeader + size_t(n - 1) * kRec);
  _SetCount(n - 1);
  _ClearIndexes();
  const bool ok = _EndEdition(true);
  _Changed();
  return ok;
}

void VMethodList::UpdateTrashedBits() {
  if (!_BeginEdition()) return;
  for (sLONG p = 1, n = Count(); p <= n; ++p) _Record(p)[48] = IsTrashedName(_Record(p)) ? 1 : 0;
  _EndEdition(true);
}

void VMethodList::ClearRESTForTable(sWORD table) {
  if (!_BeginEdition()) return;
  bool cleared = false;
  for (sLONG p = 1, n = Count(); p <= n; ++p) {
    uint8_t* r = _Record(p);
    if (GetWord(r, 54) == table) {
      r[53] = r[54] = r[55] = 0;
      cleared = true;
    }
  }
  _EndEdition(true);
  if (cleared) _Changed();
}

bool VMethodList::Repair_SetNthMethodID(sLONG n, sLONG id) {
  if (!_BeginEdition() || n < 1 || n > Count()) return false;
  SetLong(_Record(n), 32, id);
  fIDIndex.clear();
  const bool ok = _EndEdition(true);
  _Changed();
  return ok;
}

sWORD VMethodList::GetMethodSizeByIndex(sLONG n, sLONG& outSize) const {
  outSize = 0;
  if (n < 1 || n > Count() || !dynamic_cast<const CPseudoResDBQ7*>(fContainer)) return -1;
  const sLONG size = fContainer->GetResSize(FourCC("CCQ7"), GetLong(_Record(n), 32));
  if (size < 0) return kRes_NotFound;
  outSize = size;
  return 0;
}

}  // namespace q7
