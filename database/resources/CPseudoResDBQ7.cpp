#include "database/resources/CPseudoResDBQ7.h"
#include "database/resources/ResourceTableFields.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "database/CPseudoResManager.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/tasks/StLocker.h"
#include "platform/bedrock/values/VValueBag.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7BaseContext.h"
#include "platform/dbq7/CDBQ7Context.h"
#include "platform/dbq7/CDBQ7Index.h"
#include "platform/dbq7/CDBQ7Query.h"
#include "platform/dbq7/CDBQ7Set.h"
#include "platform/dbq7/CDBQ7Manager.h"
#include "platform/dbq7/CDBQ7Record.h"
#include "platform/dbq7/CDBQ7Selection.h"
#include "platform/dbq7/CDBQ7Table.h"
#include "platform/dbq7/DBQ7BagKeys.h"
#include "platform/dbq7/DBQ7Types.h"

namespace q7 {

using namespace vkit;

namespace {

using namespace ResourceTable;

using Lock = StLocker<VCriticalSection>;

}  // namespace

CPseudoResDBQ7::CPseudoResDBQ7(const std::string& path, bool readOnly, CPseudoResManager* manager,
                               CDBQ7Base* structureBase, bool cache)
    : CPseudoResContainer(path, readOnly, manager), fStructureBase(structureBase), fCache(cache) {}

CPseudoResDBQ7::~CPseudoResDBQ7() { _ReleaseEngine(); }

void CPseudoResDBQ7::_ReleaseEngine() {
  fBaseContext.Clear();
  fContext.Clear();
  fTable.Clear();
  fStructureBase.Clear();
  if (fOwnBase) {
    StErrorContextInstaller quiet(false, true);
    fOwnBase->Close();
    fOwnBase.Clear();
  }
}

// --- opening -----------------------------------------------------------------------------

sWORD CPseudoResDBQ7::Init(bool addToChain, bool createIndexes, bool option) {
  sWORD result = _Open(createIndexes);
  // Chained after our lock is released: the manager's lock is always taken first.
  if (result == kRes_OK && addToChain && fManager) fManager->AddResFile(this);
  (void)option;
  return result;
}

sWORD CPseudoResDBQ7::_Open(bool createIndexes) {
  Lock lock(&fLock);
  if (!fStructureBase) {
    VRefPtr<CDBQ7Manager> engine = AdoptRef(CDBQ7Manager::RetainManager());
    VError err = VE_OK;
    {
      StErrorContextInstaller quiet(false, true);
      fOwnBase = AdoptRef(engine->OpenBase(fPath, fReadOnly ? 0 : 32, &err));
    }
    if (!fOwnBase) return kRes_Refused;
    fStructureBase = AdoptRef(fOwnBase->RetainStructure());
  }
  if (fStructureBase) fTable = AdoptRef(fStructureBase->RetainTable(VString("Resources")));
  if (fTable) {
    fContext = AdoptRef(fStructureBase->NewContext());
    if (fContext) fBaseContext = AdoptRef(fContext->RetainDataBaseContext(fStructureBase.Get()));
  }
  if (!fTable || !fBaseContext) {
    _ReleaseEngine();
    return kRes_Refused;
  }
  if (createIndexes && !fReadOnly) _CreateIndexes();

  // The stamp saved by the last clean close, else the greatest stamp of the rows.
  sLONG saved = 0;
  bool haveSaved = false;
  VValueBagPtr props = AdoptRef(fStructureBase->RetainExtraProperties());
  if (props) haveSaved = props->GetLong(DBQ7BagKeys::resman_stamp, saved);
  if (haveSaved) {
    fStamp = uLONG(saved);
  } else {
    SelectionPtr all = _Select(0);
    fStamp = 0;
    if (all) {
      sLONG n = all->CountRecordsInSelection();
      for (sLONG pos = 1; pos <= n; ++pos)
        if (RecordPtr r = _LoadNth(all.Get(), pos, false)) fStamp = std::max(fStamp, uLONG(r->GetLong(kStamp)));
    }
  }
  if (!fReadOnly) {
    // While open, the properties hold no stamp: the next opening sees whether we closed.
    if (props && haveSaved) {
      props->RemoveAttribute(DBQ7BagKeys::resman_stamp);
      fStructureBase->SetExtraProperties(props.Get());
    }
    if (!fCache) {
      _ReadAndRemoveDeletionsResource();
      _ReadMarkers(true);
    }
  } else if (!fCache) {
    _ReadMarkers(false);
  }
  return kRes_OK;
}

bool CPseudoResDBQ7::Create(bool createIndexes) {
  {
    Lock lock(&fLock);
    if (fTable) return true;
    VRefPtr<CDBQ7Manager> engine = AdoptRef(CDBQ7Manager::RetainManager());
    VError err = VE_OK;
    VRefPtr<CDBQ7Base> base = AdoptRef(engine->CreateBase(fPath, 0, nullptr, &err));
    if (!base) return false;
    base->Close();
  }
  return Init(false, createIndexes, false) == kRes_OK;
}

void CPseudoResDBQ7::_CreateIndexes() {
  StErrorContextInstaller quiet(false, true);
  struct { const char* fName; std::vector<sLONG> fFields; bool fUnique; } kIndexes[] = {
      {"TYPE only", {kType}, false}, {"stamp", {kStamp}, false}, {"TYPE and ID", {kType, kID}, true}};
  for (auto& ix : kIndexes) {
    VString name(ix.fName);
    if (VRefPtr<CDBQ7Index> existing = AdoptRef(fStructureBase->RetainIndex(name))) continue;
    DBQ7IndexDef def;
    def.fName = name;
    def.fKind = 1;
    def.fUnique = ix.fUnique;
    def.fTable = fTable->GetNum();
    def.fFields = ix.fFields;
    fStructureBase->CreateIndex(def);
  }
}

void CPseudoResDBQ7::Close(bool save) {
  {
    Lock lock(&fLock);
    if (save && !fReadOnly && fStructureBase) {
      VValueBagPtr props = AdoptRef(fStructureBase->RetainExtraProperties());
      if (!props) props = AdoptRef(new VValueBag());
      props->SetLong(DBQ7BagKeys::resman_stamp, sLONG(fStamp));
      fStructureBase->SetExtraProperties(props.Get());
      if (!fCache) _WriteDeletionsResource();
    }
  }
  CPseudoResContainer::Close(save);
  Lock lock(&fLock);
  _ReleaseEngine();
}

// --- rows --------------------------------------------------------------------------------

CPseudoResDBQ7::SelectionPtr CPseudoResDBQ7::_Select(uLONG type, uLONG otherType) const {
  if (!fTable) return SelectionPtr();
  StErrorContextInstaller quiet(false, true);
  if (type == 0 && otherType == 0) return AdoptRef(fTable->AllRecords(fBaseContext.Get()));
  VRefPtr<CDBQ7Query> query = AdoptRef(fTable->NewQuery());
  query->AddCriteria(fTable->GetNthField(kType), DBQ7_Equal, sLONG8(sLONG(type)));
  if (otherType) {
    query->AddLogicalOperator(DBQ7_Or);
    query->AddCriteria(fTable->GetNthField(kType), DBQ7_Equal, sLONG8(sLONG(otherType)));
  }
  return AdoptRef(fTable->ExecuteQueryToSelection(query.Get(), fBaseContext.Get()));
}

sLONG CPseudoResDBQ7::_GetRecordID(uLONG type, sLONG id) const {
  if (!fTable) return -1;
  StErrorContextInstaller quiet(false, true);
  VRefPtr<CDBQ7Query> query = AdoptRef(fTable->NewQuery());
  query->AddCriteria(fTable->GetNthField(kType), DBQ7_Equal, sLONG8(sLONG(type)));
  query->AddLogicalOperator(DBQ7_And);
  query->AddCriteria(fTable->GetNthField(kID), DBQ7_Equal, sLONG8(id));
  SelectionPtr sel = AdoptRef(fTable->ExecuteQueryToSelection(query.Get(), fBaseContext.Get()));
  return sel && sel->CountRecordsInSelection() > 0 ? sel->GetRecordID(1) : -1;
}

CPseudoResDBQ7::RecordPtr CPseudoResDBQ7::_LoadRecord(uLONG type, sLONG id, bool forChange) const {
  sLONG number = _GetRecordID(type, id);
  if (number < 0) return RecordPtr();
  StErrorContextInstaller quiet(false, true);
  return AdoptRef(fTable->LoadRecord(number, forChange ? DBQ7_ReadWrite : DBQ7_ReadOnly, fBaseContext.Get()));
}

CPseudoResDBQ7::RecordPtr CPseudoResDBQ7::_LoadNth(CDBQ7Selection* selection, sLONG pos, bool forChange) const {
  StErrorContextInstaller quiet(false, true);
  return AdoptRef(selection->LoadRecord(pos, forChange ? DBQ7_ReadWrite : DBQ7_ReadOnly, fBaseContext.Get()));
}

sWORD CPseudoResDBQ7::_SaveRecord(CDBQ7Record* record) {
  // A failed save is only the operation's result, in a cache too: the cache is rebuilt
  // from the server rather than the program ended as if it had succeeded.
  StErrorContextInstaller quiet(false, true);
  return record->Save() == VE_OK ? kRes_OK : kRes_Refused;
}

sWORD CPseudoResDBQ7::_ReadData(CDBQ7Record* record, std::vector<uint8_t>& outData) const {
  outData.clear();
  if (record->IsFieldNull(kData)) return kRes_NoData;
  if (record->GetBlob(kData, outData) != VE_OK) return kRes_Refused;
  if (!record->GetBoolean(kNative)) {
    uLONG type = uLONG(record->GetLong(kType));
    _SwapResource(true, type, sLONG(outData.size()), outData.data());
  }
  return kRes_OK;
}

sWORD CPseudoResDBQ7::_AddResource(uLONG type, sLONG id, int mode, const void* data, VSize size,
                                   const VResourceInfo* info, uLONG stamp) {
  if (type == 0 || !fTable) return kRes_Refused;
  RecordPtr r = _LoadRecord(type, id, true);
  if (!r) {
    StErrorContextInstaller quiet(false, true);
    r = AdoptRef(fTable->NewRecord(fBaseContext.Get()));
    if (!r) return kRes_Refused;
    r->SetLong(kType, sLONG(type));
    r->SetLong(kID, id);
  }
  if (mode == 0) r->SetBlob(kData, data, size);
  else if (mode == 1) r->SetNull(kData);
  r->SetLong(kStamp, sLONG(stamp));
  r->SetBoolean(kNative, true);
  VResourceInfo fresh(true);
  if (!info) info = &fresh;
  if (info->GetName().IsNull()) r->SetNull(kName);
  else r->SetString(kName, info->GetName());
  if (info->GetModificationTime().IsNull()) r->SetNull(kTime);
  else r->SetTime(kTime, info->GetModificationTime());
  sWORD result = _SaveRecord(r.Get());
  if (result == kRes_OK) _DropReservation(type, id);
  return result;
}

void CPseudoResDBQ7::_DropReservation(uLONG type, sLONG id) {
  auto it = fReserved.find(type);
  if (it != fReserved.end()) it->second.erase(id);
}

void CPseudoResDBQ7::_DropCachedLists() const {
  fTypeList.clear();
  fHasTypeList = false;
}

// --- reading -----------------------------------------------------------------------------

bool CPseudoResDBQ7::GetRes(OsType type, sWORD id, std::vector<uint8_t>& outData) const {
  return GetResBytes(type, id, outData) == kRes_OK;
}

bool CPseudoResDBQ7::GetResData(OsType type, sLONG id, std::vector<uint8_t>& outData) const {
  return GetResBytes(type, id, outData) == kRes_OK;
}

sWORD CPseudoResDBQ7::GetResBytes(OsType type, sLONG id, std::vector<uint8_t>& outData) const {
  Lock lock(&fLock);
  outData.clear();
  RecordPtr r = _LoadRecord(type, id, false);
  if (!r) return kRes_NotFound;
  return _ReadData(r.Get(), outData);
}

sLONG CPseudoResDBQ7::GetResSize(OsType type, sLONG id) const {
  std::vector<uint8_t> data;
  // A missing resource answers -1, so that the manager goes on to the next container.
  return GetResBytes(type, id, data) == kRes_OK ? sLONG(data.size()) : -1;
}

sWORD CPseudoResDBQ7::GetResName(OsType type, sLONG id, VString& outName) const {
  Lock lock(&fLock);
  outName.Clear();
  RecordPtr r = _LoadRecord(type, id, false);
  if (!r) return kRes_NotFound;
  if (r->IsFieldNull(kName)) outName.SetNull(true);
  else r->GetString(kName, outName);
  return kRes_OK;
}

sLONG CPseudoResDBQ7::GetResID(OsType type, const VString& name) const {
  Lock lock(&fLock);
  SelectionPtr sel = _Select(type);
  if (!sel) return 0;
  sLONG found = 0, count = 0;
  for (sLONG pos = 1, n = sel->CountRecordsInSelection(); pos <= n; ++pos) {
    RecordPtr r = _LoadNth(sel.Get(), pos, false);
    if (!r || r->IsFieldNull(kName)) continue;
    VString rowName;
    r->GetString(kName, rowName);
    if (rowName == name) {
      found = r->GetLong(kID);
      ++count;
    }
  }
  return count == 1 ? found : 0;
}

bool CPseudoResDBQ7::FindID(OsType type, sLONG id) const {
  Lock lock(&fLock);
  return _GetRecordID(type, id) >= 0;
}

sWORD CPseudoResDBQ7::GetResStamp(OsType type, sLONG id, uLONG& outStamp) const {
  Lock lock(&fLock);
  outStamp = 0;
  RecordPtr r = _LoadRecord(type, id, false);
  if (!r) return kRes_NotFound;
  outStamp = uLONG(r->GetLong(kStamp));
  return kRes_OK;
}

bool CPseudoResDBQ7::GetResModificationTime(OsType type, sLONG id, VTime& outTime) const {
  Lock lock(&fLock);
  RecordPtr r = _LoadRecord(type, id, false);
  if (!r) return false;
  r->GetTime(kTime, outTime);
  return true;
}

sLONG CPseudoResDBQ7::CountRes() const {
  Lock lock(&fLock);
  SelectionPtr sel = _Select(0);
  return sel ? sel->CountRecordsInSelection() : 0;
}

sLONG CPseudoResDBQ7::CountRes(OsType type) const {
  Lock lock(&fLock);
  SelectionPtr sel = _Select(type);
  return sel ? sel->CountRecordsInSelection() : 0;
}

bool CPseudoResDBQ7::GetTypeList(std::vector<uLONG>& outTypes) const {
  Lock lock(&fLock);
  SelectionPtr sel = _Select(0);
  if (!sel) return false;
  std::set<uLONG> seen;
  for (sLONG pos = 1, n = sel->CountRecordsInSelection(); pos <= n; ++pos)
    if (RecordPtr r = _LoadNth(sel.Get(), pos, false)) {
      uLONG t = uLONG(r->GetLong(kType));
      if (seen.insert(t).second) outTypes.push_back(t);
    }
  return true;
}

sLONG CPseudoResDBQ7::CompteTypes() const {
  std::vector<uLONG> types;
  return GetTypeList(types) ? sLONG(types.size()) : 0;
}

uLONG CPseudoResDBQ7::GetIndTyp(sWORD index) const {
  Lock lock(&fLock);
  if (!fHasTypeList) {
    fTypeList.clear();
    fHasTypeList = GetTypeList(fTypeList);
  }
  if (!fHasTypeList || index < 1 || size_t(index) > fTypeList.size()) return FourCC("????");
  return fTypeList[size_t(index) - 1];
}

sWORD CPseudoResDBQ7::GetResIDList(OsType type, std::vector<sLONG>& outIDs) const {
  Lock lock(&fLock);
  SelectionPtr sel = _Select(type);
  if (!sel) return kRes_Refused;
  for (sLONG pos = 1, n = sel->CountRecordsInSelection(); pos <= n; ++pos)
    if (RecordPtr r = _LoadNth(sel.Get(), pos, false)) outIDs.push_back(r->GetLong(kID));
  return kRes_OK;
}

sWORD CPseudoResDBQ7::GetResIDListGreaterStamp(OsType type, uLONG stamp, std::vector<sLONG>& outIDs) const {
  if (stamp == 0) return GetResIDList(type, outIDs);
  Lock lock(&fLock);
  if (type == 1) return kRes_OK;
  SelectionPtr sel = _Select(type);
  if (!sel) return kRes_OK;
  for (sLONG pos = 1, n = sel->CountRecordsInSelection(); pos <= n; ++pos)
    if (RecordPtr r = _LoadNth(sel.Get(), pos, false))
      if (uLONG(r->GetLong(kStamp)) > stamp) outIDs.push_back(r->GetLong(kID));
  return kRes_OK;
}

uLONG CPseudoResDBQ7::GetDatabaseStamp() const {
  Lock lock(&fLock);
  return fStamp;
}

// --- changing ----------------------------------------------------------------------------

VError CPseudoResDBQ7::AddRes(OsType type, sWORD id, const void* data, VSize size) {
  return AddResource(type, id, data, size, nullptr, nullptr) == kRes_OK ? VE_OK : VE_UNKNOWN_ERROR;
}

sWORD CPseudoResDBQ7::AddResData(OsType type, sLONG id, const void* data, VSize size) {
  return AddResource(type, id, data, size, nullptr, nullptr);
}

sWORD CPseudoResDBQ7::AddResource(OsType type, sLONG id, const void* data, VSize size, const VResourceInfo* info,
                                  uLONG* outStamp) {
  sWORD result;
  {
    Lock lock(&fLock);
    if (outStamp) *outStamp = 0;
    if (fReadOnly) return kRes_ReadOnly;
    ++fStamp;  // advances even when the add then fails
    result = _AddResource(type, id, 0, data, size, info, fStamp);
    if (result == kRes_OK) {
      _DropCachedLists();
      if (outStamp) *outStamp = fStamp;
    }
  }
  if (result == kRes_OK) NotifyResChanged(type, id, kResChanged_Added);
  return result;
}

sWORD CPseudoResDBQ7::WriteResourceData(OsType type, sLONG id, const void* data, VSize size, uLONG* outStamp) {
  sWORD result;
  {
    Lock lock(&fLock);
    if (outStamp) *outStamp = 0;
    if (fReadOnly) return kRes_ReadOnly;
    RecordPtr r = _LoadRecord(type, id, true);
    if (!r) return kRes_NotFound;
    r->SetBlob(kData, data, size);
    r->SetBoolean(kNative, true);
    r->SetTime(kTime, VTime::Now());
    r->SetLong(kStamp, sLONG(++fStamp));
    if (outStamp) *outStamp = fStamp;
    result = _SaveRecord(r.Get());
  }
  if (result == kRes_OK) NotifyResChanged(type, id, kResChanged_Data);
  return result;
}

sWORD CPseudoResDBQ7::SetResName(OsType type, sLONG id, const VString& name) {
  sWORD result;
  {
    Lock lock(&fLock);
    if (fReadOnly) return kRes_ReadOnly;
    RecordPtr r = _LoadRecord(type, id, true);
    if (!r) return kRes_NotFound;
    if (name.IsNull()) r->SetNull(kName);
    else r->SetString(kName, name);
    r->SetLong(kStamp, sLONG(++fStamp));
    result = _SaveRecord(r.Get());
  }
  if (result == kRes_OK) NotifyResChanged(type, id, kResChanged_Name);
  return result;
}

sWORD CPseudoResDBQ7::RemoveResource(OsType type, sLONG id) {
  sWORD result;
  {
    Lock lock(&fLock);
    if (fReadOnly) return kRes_ReadOnly;
    _DropCachedLists();
    RecordPtr r = _LoadRecord(type, id, true);
    if (!r) return kRes_NotFound;
    StErrorContextInstaller quiet(false, true);
    if (r->Delete() != VE_OK) return kRes_Refused;
    ++fStamp;
    _RegisterDeletion(type, uLONG(id));
    result = kRes_OK;
  }
  NotifyResChanged(type, id, kResChanged_Removed);
  return result;
}

sWORD CPseudoResDBQ7::RemoveResources(OsType type) {
  {
    Lock lock(&fLock);
    if (fReadOnly) return kRes_ReadOnly;
    _DropCachedLists();
    SelectionPtr sel = _Select(type);
    if (!sel) return kRes_NotFound;
    StErrorContextInstaller quiet(false, true);
    VRefPtr<CDBQ7Set> locked = AdoptRef(fTable->NewSet());
    if (sel->DeleteRecords(fBaseContext.Get(), locked.Get()) != VE_OK) return kRes_Refused;
    ++fStamp;
    _RegisterDeletion(0, type);
    fReserved.erase(type);
  }
  NotifyResChanged(type, 0, kResChanged_TypeRemoved);
  return kRes_OK;
}

bool CPseudoResDBQ7::RemoveAll() {
  Lock lock(&fLock);
  if (fReadOnly || !fTable) return false;
  std::vector<uLONG> types;
  if (!GetTypeList(types)) return false;
  bool ok = true;
  for (uLONG t : types)
    if (t > 1) ok = RemoveResources(t) == kRes_OK && ok;
  return ok;
}

void CPseudoResDBQ7::_RegisterDeletion(uLONG a, uLONG b) {
  if (fCache) return;
  if (fDeletions.size() >= kMaxDeletions) {
    fDeletionsStamp = fDeletions.front().fStamp;
    fDeletions.pop_front();
  }
  fDeletions.push_back({a, b, fStamp});
}

// --- IDs ---------------------------------------------------------------------------------

sWORD CPseudoResDBQ7::UniqueID(OsType type, sWORD* outError) {
  std::vector<sLONG> ids;
  GetResIDList(type, ids);
  std::sort(ids.begin(), ids.end());
  sLONG answer = sLONG(ids.size()) + 1;
  sLONG k = 1;
  for (sLONG id : ids) {
    if (id <= 0) continue;
    if (id != k) {
      answer = k;
      break;
    }
    ++k;
  }
  sWORD result = sWORD(answer);
  if (outError) *outError = result == 0 ? kRes_NoUnusedID : 0;
  return result;
}

sLONG CPseudoResDBQ7::UniqueID32(OsType type, sWORD* outError) {
  Lock lock(&fLock);
  std::set<sLONG>& reserved = fReserved[type];
  std::vector<sLONG> ids;
  GetResIDList(type, ids);
  std::sort(ids.begin(), ids.end());
  sLONG candidate = 1;
  for (sLONG id : ids) {
    reserved.erase(id);
    if (candidate < id) {
      if (!reserved.count(candidate)) break;
      candidate = id + 1;
    } else if (candidate == id) {
      ++candidate;
    }
  }
  while (reserved.count(candidate)) ++candidate;
  reserved.insert(candidate);
  if (outError) *outError = candidate == 0 ? kRes_NoUnusedID : 0;
  return candidate;
}

sLONG CPseudoResDBQ7::UniqueID32_TwoTypes(OsType type1, OsType type2, sWORD* outError) {
  Lock lock(&fLock);
  std::vector<sLONG> ids;
  GetResIDList(type1, ids);
  GetResIDList(type2, ids);
  std::sort(ids.begin(), ids.end());
  sLONG candidate = 1;
  for (sLONG id : ids) {
    if (id > candidate) break;
    if (id == candidate) ++candidate;
  }
  if (outError) *outError = candidate == 0 ? kRes_NoUnusedID : 0;
  return candidate;
}

void CPseudoResDBQ7::CheckDuplicateResources(const std::set<OsType>& typesToRenumber,
                                             std::vector<std::pair<OsType, sLONG>>& outDuplicates) {
  Lock lock(&fLock);
  outDuplicates.clear();
  SelectionPtr sel = _Select(0);
  if (!sel) return;
  struct Row { uLONG fType; sLONG fID; uLONG fStamp; sLONG fNumber; };
  std::vector<Row> rows;
  for (sLONG pos = 1, n = sel->CountRecordsInSelection(); pos <= n; ++pos)
    if (RecordPtr r = _LoadNth(sel.Get(), pos, false))
      rows.push_back({uLONG(r->GetLong(kType)), r->GetLong(kID), uLONG(r->GetLong(kStamp)), r->GetID()});
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    if (a.fType != b.fType) return a.fType < b.fType;
    if (a.fID != b.fID) return a.fID < b.fID;
    return a.fStamp > b.fStamp;
  });
  for (size_t i = 1; i < rows.size(); ++i) {
    if (rows[i].fType != rows[i - 1].fType || rows[i].fID != rows[i - 1].fID) continue;
    if (outDuplicates.empty() || outDuplicates.back() != std::make_pair(OsType(rows[i].fType), rows[i].fID))
      outDuplicates.emplace_back(rows[i].fType, rows[i].fID);
    if (fReadOnly) continue;
    StErrorContextInstaller quiet(false, true);
    RecordPtr r = AdoptRef(fTable->LoadRecord(rows[i].fNumber, DBQ7_ReadWrite, fBaseContext.Get()));
    if (!r) continue;
    if (!typesToRenumber.count(rows[i].fType)) {
      r->Delete();
    } else {
      sWORD error = 0;
      sLONG id = UniqueID32(rows[i].fType, &error);
      if (error == 0) {
        r->SetLong(kID, id);
        _SaveRecord(r.Get());
      }
    }
  }
}

// --- bookkeeping rows --------------------------------------------------------------------

void CPseudoResDBQ7::_ReadAndRemoveDeletionsResource() {
  fDeletionsStamp = fStamp;
  RecordPtr r = _LoadRecord(0, 0, true);
  if (!r) return;
  std::vector<uint8_t> data;
  if (!r->IsFieldNull(kData) && r->GetBlob(kData, data) == VE_OK && data.size() % 12 == 0) {
    bool native = r->GetBoolean(kNative);
    for (size_t at = 0; at < data.size(); at += 12) {
      uLONG w[3];
      memcpy(w, data.data() + at, 12);
      if (!native)
        for (uLONG& v : w) v = ByteSwap(v);
      fDeletions.push_back({w[0], w[1], w[2]});
    }
    fDeletionsStamp = uLONG(r->GetLong(kStamp));
  }
  StErrorContextInstaller quiet(false, true);
  r->Delete();
}

void CPseudoResDBQ7::_WriteDeletionsResource() {
  bool isNew = false;
  RecordPtr r = _LoadRecord(0, 0, true);
  StErrorContextInstaller quiet(false, true);
  if (!r) {
    r = AdoptRef(fTable->NewRecord(fBaseContext.Get()));
    if (!r) return;
    r->SetLong(kType, 0);
    r->SetLong(kID, 0);
    isNew = true;
  }
  std::vector<uint8_t> data(fDeletions.size() * 12);
  for (size_t i = 0; i < fDeletions.size(); ++i) memcpy(data.data() + i * 12, &fDeletions[i], 12);
  if (data.empty()) r->SetNull(kData);
  else r->SetBlob(kData, data.data(), data.size());
  r->SetLong(kStamp, sLONG(fDeletionsStamp));
  r->SetBoolean(kNative, true);
  if (_SaveRecord(r.Get()) != kRes_OK && !isNew) r->Delete();  // no stale list survives
}

void CPseudoResDBQ7::_ReadMarkers(bool update) {
  fMarkers.clear();
  RecordPtr r = _LoadRecord(1, 1, update);
  std::vector<uint8_t> data;
  if (r && !r->IsFieldNull(kData) && r->GetBlob(kData, data) == VE_OK && data.size() % 8 == 0) {
    bool native = r->GetBoolean(kNative);
    for (size_t at = 0; at < data.size(); at += 8) {
      uLONG8 v;
      memcpy(&v, data.data() + at, 8);
      fMarkers.push_back(native ? v : ByteSwap(v));
    }
  }
  if (!update) return;
  StErrorContextInstaller quiet(false, true);
  if (!r) {
    r = AdoptRef(fTable->NewRecord(fBaseContext.Get()));
    if (!r) return;
    r->SetLong(kType, 1);
    r->SetLong(kID, 1);
  }
  if (fMarkers.size() >= kMaxMarkers) fMarkers.erase(fMarkers.begin(), fMarkers.end() - (kMaxMarkers - 1));
  fMarkers.push_back(uLONG8(VTime::Now().GetStamp()));
  r->SetBlob(kData, fMarkers.data(), fMarkers.size() * 8);
  r->SetBoolean(kNative, true);
  _SaveRecord(r.Get());
}

std::deque<DeleteResourceSpec> CPseudoResDBQ7::GetDeletions() const {
  Lock lock(&fLock);
  return fDeletions;
}

uLONG CPseudoResDBQ7::GetDeletionsStamp() const {
  Lock lock(&fLock);
  return fDeletionsStamp;
}

std::vector<uLONG8> CPseudoResDBQ7::GetMarkers() const {
  Lock lock(&fLock);
  return fMarkers;
}

// --- companion ---------------------------------------------------------------------------

CPseudoResContainer* CPseudoResDBQ7::OpenCustFile() {
  if (fCompanion) return fCompanion;
  std::filesystem::path p(fPath);
  p.replace_extension(".Q7A");
  auto* companion = new CPseudoCustResDbQ7(p.string(), fReadOnly, nullptr);
  bool exists = std::filesystem::exists(p);
  if (exists && companion->Init(false, true, false) != kRes_OK) {
    delete companion;
    return nullptr;
  }
  SetCompanion(companion);
  return companion;
}

}  // namespace q7
