// The companion file, and the writes of a client's cache into its container.
#include "database/resources/CPseudoResDBQ7.h"
#include "database/resources/ResourceTableFields.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/tasks/StLocker.h"
#include "platform/bedrock/values/VValueBag.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7BaseContext.h"
#include "platform/dbq7/CDBQ7Record.h"
#include "platform/dbq7/CDBQ7Selection.h"
#include "platform/dbq7/CDBQ7Set.h"
#include "platform/dbq7/CDBQ7Table.h"
#include "platform/dbq7/DBQ7BagKeys.h"

namespace q7 {

using namespace vkit;

namespace {
using namespace ResourceTable;
using Lock = StLocker<VCriticalSection>;
}  // namespace

// --- companion ---------------------------------------------------------------------------

CPseudoCustResDbQ7::CPseudoCustResDbQ7(const std::string& path, bool readOnly, CPseudoResManager* manager)
    : CPseudoResDBQ7(path, readOnly, manager, nullptr, false) {
  fKind = FourCC("AlDB");
}

sWORD CPseudoCustResDbQ7::Init(bool addToChain, bool createIndexes, bool option) {
  sWORD result = CPseudoResDBQ7::Init(addToChain, createIndexes, option);
  if (result != kRes_OK && !fReadOnly) return Create(createIndexes) ? kRes_OK : result;
  return result;
}

bool CPseudoCustResDbQ7::CreateOnWrite() {
  if (IsOpen()) return true;
  Init(false, false, false);
  return IsOpen();
}

bool CPseudoCustResDbQ7::GetResData(OsType type, sLONG id, std::vector<uint8_t>& outData) const {
  return FileExists() && CPseudoResDBQ7::GetResData(type, id, outData);
}
sWORD CPseudoCustResDbQ7::GetResBytes(OsType type, sLONG id, std::vector<uint8_t>& outData) const {
  return FileExists() ? CPseudoResDBQ7::GetResBytes(type, id, outData) : kRes_NotFound;
}
sWORD CPseudoCustResDbQ7::AddResource(OsType type, sLONG id, const void* data, VSize size, const VResourceInfo* info,
                                      uLONG* outStamp) {
  if (!CreateOnWrite()) return kRes_Refused;
  return CPseudoResDBQ7::AddResource(type, id, data, size, info, outStamp);
}
sWORD CPseudoCustResDbQ7::WriteResourceData(OsType type, sLONG id, const void* data, VSize size, uLONG* outStamp) {
  if (!CreateOnWrite()) return kRes_Refused;
  return CPseudoResDBQ7::WriteResourceData(type, id, data, size, outStamp);
}
sWORD CPseudoCustResDbQ7::GetResName(OsType type, sLONG id, VString& outName) const {
  if (!FileExists()) return kRes_Refused;
  return CPseudoResDBQ7::GetResName(type, id, outName);
}
sWORD CPseudoCustResDbQ7::SetResName(OsType type, sLONG id, const VString& name) {
  return FileExists() ? CPseudoResDBQ7::SetResName(type, id, name) : kRes_Refused;
}
sWORD CPseudoCustResDbQ7::GetResIDList(OsType type, std::vector<sLONG>& outIDs) const {
  return FileExists() ? CPseudoResDBQ7::GetResIDList(type, outIDs) : kRes_Refused;
}
bool CPseudoCustResDbQ7::GetTypeList(std::vector<uLONG>& outTypes) const {
  return FileExists() && CPseudoResDBQ7::GetTypeList(outTypes);
}
sLONG CPseudoCustResDbQ7::GetResSize(OsType type, sLONG id) const {
  return FileExists() ? CPseudoResDBQ7::GetResSize(type, id) : 0;
}
uLONG CPseudoCustResDbQ7::GetIndTyp(sWORD index) const {
  return FileExists() ? CPseudoResDBQ7::GetIndTyp(index) : FourCC("????");
}
sWORD CPseudoCustResDbQ7::RemoveResource(OsType type, sLONG id) {
  return FileExists() ? CPseudoResDBQ7::RemoveResource(type, id) : kRes_OK;
}
sLONG CPseudoCustResDbQ7::CompteTypes() const { return FileExists() ? CPseudoResDBQ7::CompteTypes() : 0; }
bool CPseudoCustResDbQ7::FindID(OsType type, sLONG id) const { return FileExists() && CPseudoResDBQ7::FindID(type, id); }
sWORD CPseudoCustResDbQ7::GetResStamp(OsType type, sLONG id, uLONG& outStamp) const {
  outStamp = 0;
  return FileExists() ? CPseudoResDBQ7::GetResStamp(type, id, outStamp) : kRes_Refused;
}
bool CPseudoCustResDbQ7::GetResModificationTime(OsType type, sLONG id, VTime& outTime) const {
  return FileExists() && CPseudoResDBQ7::GetResModificationTime(type, id, outTime);
}
sLONG CPseudoCustResDbQ7::CountRes(OsType type) const { return FileExists() ? CPseudoResDBQ7::CountRes(type) : 0; }
sLONG CPseudoCustResDbQ7::CountRes() const { return FileExists() ? CPseudoResDBQ7::CountRes() : 0; }
sWORD CPseudoCustResDbQ7::UniqueID(OsType type, sWORD* outError) {
  if (FileExists()) return CPseudoResDBQ7::UniqueID(type, outError);
  if (outError) *outError = kRes_NoUnusedID;
  return 1;
}
sLONG CPseudoCustResDbQ7::UniqueID32(OsType type, sWORD* outError) {
  if (FileExists()) return CPseudoResDBQ7::UniqueID32(type, outError);
  if (outError) *outError = kRes_NoUnusedID;
  return 1;
}

// --- client cache writes -----------------------------------------------------------------

sWORD CPseudoResDBQ7::AddCachedResourceData(const void* data, VSize size, OsType type, sLONG id,
                                            const VResourceInfo* info, uLONG stamp) {
  Lock lock(&fLock);
  sWORD result = _AddResource(type, id, 0, data, size, info, stamp);
  if (result == kRes_OK) _DropCachedLists();
  return result;
}

sWORD CPseudoResDBQ7::AddCachedResourceNoData(OsType type, sLONG id, const VResourceInfo* info, uLONG stamp) {
  Lock lock(&fLock);
  sWORD result = _AddResource(type, id, 1, nullptr, 0, info, stamp);
  if (result == kRes_OK) _DropCachedLists();
  return result;
}

sWORD CPseudoResDBQ7::NullifyCachedResourceData(OsType type, sLONG id, const VTime& time, uLONG stamp) {
  Lock lock(&fLock);
  RecordPtr r = _LoadRecord(type, id, true);
  if (!r) return kRes_NotFound;
  r->SetNull(kData);
  r->SetLong(kStamp, sLONG(stamp));
  r->SetTime(kTime, time);
  return _SaveRecord(r.Get());
}

sWORD CPseudoResDBQ7::WriteCachedResource(const void* data, VSize size, OsType type, sLONG id, uLONG stamp,
                                          const VTime& time, const VString& name) {
  Lock lock(&fLock);
  RecordPtr r = _LoadRecord(type, id, true);
  if (!r) return kRes_NotFound;
  r->SetBlob(kData, data, size);
  r->SetLong(kStamp, sLONG(stamp));
  r->SetTime(kTime, time);
  if (name.IsNull()) r->SetNull(kName);
  else r->SetString(kName, name);
  return _SaveRecord(r.Get());
}

sWORD CPseudoResDBQ7::SetCachedResourceName(OsType type, sLONG id, const VString& name, uLONG stamp) {
  Lock lock(&fLock);
  RecordPtr r = _LoadRecord(type, id, true);
  if (!r) return kRes_NotFound;
  if (name.IsNull()) r->SetNull(kName);
  else r->SetString(kName, name);
  r->SetLong(kStamp, sLONG(stamp));
  return _SaveRecord(r.Get());
}

sWORD CPseudoResDBQ7::RemoveCachedResource(OsType type, sLONG id) {
  Lock lock(&fLock);
  _DropCachedLists();
  RecordPtr r = _LoadRecord(type, id, true);
  if (!r) return kRes_NotFound;
  StErrorContextInstaller quiet(false, true);
  return r->Delete() == VE_OK ? kRes_OK : kRes_Refused;
}

sWORD CPseudoResDBQ7::RemoveCachedResources(OsType type) {
  Lock lock(&fLock);
  _DropCachedLists();
  SelectionPtr sel = _Select(type);
  if (!sel) return kRes_OK;
  StErrorContextInstaller quiet(false, true);
  VRefPtr<CDBQ7Set> locked = AdoptRef(fTable->NewSet());
  return sel->DeleteRecords(fBaseContext.Get(), locked.Get()) == VE_OK ? kRes_OK : kRes_Refused;
}

void CPseudoResDBQ7::UpdateCacheStamp(uLONG stamp) {
  Lock lock(&fLock);
  fStamp = stamp;
}

uLONG8 CPseudoResDBQ7::ReadCacheFileMarker() const {
  Lock lock(&fLock);
  if (!fStructureBase) return 0;
  VValueBagPtr props = AdoptRef(fStructureBase->RetainExtraProperties());
  sLONG8 marker = 0;
  if (!props || !props->GetLong8(DBQ7BagKeys::resman_marker, marker)) return 0;
  return uLONG8(marker);
}

void CPseudoResDBQ7::WriteCacheFileMarker(uLONG8 marker) {
  Lock lock(&fLock);
  if (!fStructureBase) return;
  VError err = VE_OK;
  VValueBagPtr props = AdoptRef(fStructureBase->RetainExtraProperties(&err));
  if (err != VE_OK) return;
  if (!props) props = AdoptRef(new VValueBag());
  props->SetLong8(DBQ7BagKeys::resman_marker, sLONG8(marker));
  fStructureBase->SetExtraProperties(props.Get());
}

}  // namespace q7
