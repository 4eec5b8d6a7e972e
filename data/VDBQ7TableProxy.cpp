#include "data/VDBQ7TableProxy.h"

#include <algorithm>

#include "data/TableProxies.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/DBQ7BagKeys.h"

namespace q7 {

using namespace vkit;

namespace {

constexpr size_t kRoomForNewFields = 1000;

}  // namespace

std::unique_lock<std::recursive_mutex> VDBQ7TableProxy::_Lock() const {
  return fDatabase ? std::unique_lock<std::recursive_mutex>(fDatabase->GetStructureLock())
                   : std::unique_lock<std::recursive_mutex>();
}

// --- construction ---------------------------------------------------------------------

VDBQ7TableProxy::VDBQ7TableProxy(VDBQ7TableProxyList* database, CDBQ7Table* table) : fDatabase(database), fTable(table) {
  if (fTable) {
    fTable->Retain();
    fFieldCount = sWORD(std::clamp<sLONG>(fTable->CountFields(), 0, 32767));
    fTableNo = sWORD(fTable->GetNum());
    fStamp = fTable->GetStamp();
  }
  _ReadTableExtraProperties();
  fTriggersActive = true;
  fEntries.reserve(size_t(fFieldCount) + kRoomForNewFields);
  fEntries.resize(size_t(fFieldCount));
  for (sWORD n = 1; n <= fFieldCount; ++n) {
    critere& e = fEntries[size_t(n - 1)];
    e.fField = fTable->RetainNthField(n);
    e.fKind = GetFieldKind(e.fField);
    e.fStamp = e.fField ? e.fField->GetStamp() : 0;
  }
}

VDBQ7TableProxy::VDBQ7TableProxy(VDBQ7TableProxy* master, VDBQ7TableProxy* presented)
    : fDatabase(master->fDatabase), fMaster(master), fLinked(presented) {
  fEntries.reserve(presented->fEntries.capacity());
  fEntries = presented->fEntries;
  for (critere& e : fEntries)
    if (e.fField) e.fField->Retain();
  fFieldCount = presented->fFieldCount;
  fFormList = presented->fFormList;
  fTable = presented->fTable;
  if (fTable) fTable->Retain();
}

VDBQ7TableProxy::~VDBQ7TableProxy() {
  if (fTable) fTable->Release();
  for (critere& e : fEntries) {
    if (e.fField) e.fField->Release();
    if (!fMaster) delete e.fSubTable;
  }
  if (!fMaster) delete fFormList;
  for (VDBQ7TableProxy* orphan : fOrphans) delete orphan;
}

VDBQ7TableProxy* VDBQ7TableProxy::_CreateSubTableProxy(VDBQ7TableProxy* master) {
  if (fMaster || fLinked) return nullptr;
  fLinked = new VDBQ7TableProxy(master, this);
  return fLinked;
}

bool VDBQ7TableProxy::BuildSubTableProxies(VDBQ7TableProxyList* database) {
  bool ok = true;
  for (size_t i = 0; i < fEntries.size() && ok; ++i) {
    critere& e = fEntries[i];
    if (e.fKind != kFieldSubTable) continue;
    if (e.fSubTable || !e.fField) { ok = false; break; }
    VRefPtr<CDBQ7Relation> relation = AdoptRef(e.fField->RetainSubTableRelation());
    CDBQ7Table* subTable = nullptr;
    if (relation && fTable) subTable = fTable->GetOwner()->GetTable(relation->GetSourceTable());
    const sWORD number = subTable ? sWORD(subTable->GetNum()) : 0;
    VDBQ7TableProxy* presented = database && number != 0 ? database->GetCritHandle(number) : nullptr;
    if (!presented) { ok = false; break; }
    e.fSubTable = presented->_CreateSubTableProxy(this);
    ok = e.fSubTable != nullptr;
  }
  return ok;
}

// --- reading --------------------------------------------------------------------------

CDBQ7Table* VDBQ7TableProxy::RetainDBQ7Table() const {
  if (fTable) fTable->Retain();
  return fTable;
}

CDBQ7Field* VDBQ7TableProxy::RetainDBQ7Field(sWORD field) const {
  const critere* e = GetEntry(field);
  if (!e || !e->fField) return nullptr;
  e->fField->Retain();
  return e->fField;
}

void VDBQ7TableProxy::GetValidFields(std::vector<sWORD>& out) const {
  auto lock = _Lock();
  out.clear();
  for (sWORD n = 1; n <= fFieldCount; ++n)
    if (fEntries[size_t(n - 1)].fField) out.push_back(n);
}

VDBQ7TableProxy* VDBQ7TableProxy::GetSubTable(sWORD field) const {
  auto lock = _Lock();
  const critere* e = GetEntry(field);
  return e ? e->fSubTable : nullptr;
}

sWORD VDBQ7TableProxy::FindSubTable(const VDBQ7TableProxy* subTable) const {
  auto lock = _Lock();
  if (!subTable) return 0;
  for (sWORD n = 1; n <= fFieldCount; ++n)
    if (fEntries[size_t(n - 1)].fSubTable == subTable) return n;
  return 0;
}

void VDBQ7TableProxy::GetFieldsStamps(std::vector<sLONG>& out) const {
  auto lock = _Lock();
  out.clear();
  for (const critere& e : fEntries) out.push_back(e.fStamp);
}

bool VDBQ7TableProxy::MatchUUID(const VUUID& id) const {
  auto lock = _Lock();
  return fTable && fTable->GetUUID() == id;
}

void VDBQ7TableProxy::GetName(VString& out) const { q7::GetName(this, out); }

bool VDBQ7TableProxy::GetFieldName(sWORD field, VString& out) const {
  q7::GetFieldName(this, field, out);
  return !out.IsEmpty();
}

bool VDBQ7TableProxy::IsFieldSubTable(sWORD field) const { return q7::IsFieldSubTable(this, field); }

// --- writing --------------------------------------------------------------------------

bool VDBQ7TableProxy::SetTrashedFlag(bool trashed, CDBQ7BaseContext* context) {
  if (!fTable) return false;
  VError err = VE_OK;
  VValueBagPtr current = AdoptRef(fTable->RetainExtraProperties(context, &err));
  if (err != VE_OK) return false;
  VValueBagPtr bag = AdoptRef(current ? current->Clone() : new VValueBag());
  DBQ7BagKeys::trashed.Set(bag.Get(), trashed);
  if (fTable->SetExtraProperties(bag.Get(), context) != VE_OK) return false;
  fTrashed = trashed;
  return true;
}

// --- synchronisation ------------------------------------------------------------------

void VDBQ7TableProxy::_ReadTableExtraProperties() {
  StErrorContextInstaller quiet(false, true);
  VValueBagPtr bag = fTable ? AdoptRef(fTable->RetainExtraProperties()) : VValueBagPtr();
  fTriggerInsert = DBQ7BagKeys::trigger_insert.Get(bag.Get());
  fTriggerUpdate = DBQ7BagKeys::trigger_update.Get(bag.Get());
  fTriggerDelete = DBQ7BagKeys::trigger_delete.Get(bag.Get());
  fTriggerLoad = DBQ7BagKeys::trigger_load.Get(bag.Get());
  fVisible = DBQ7BagKeys::visible.Get(bag.Get());
  fTrashed = DBQ7BagKeys::trashed.Get(bag.Get());
}

void VDBQ7TableProxy::_RefreshTableExtraProperties() {
  if (fMaster) return;
  _ReadTableExtraProperties();
  if (fLinked) fLinked->_ReadTableExtraProperties();
}

void VDBQ7TableProxy::SynchronizeFromDBQ7Table(bool force, bool* outChanged, sLONG* ioChanges, VReleaseList& release) {
  auto lock = _Lock();
  if (outChanged) *outChanged = false;
  if (!fTable) return;
  const sLONG stamp = fTable->GetStamp();
  if (stamp == fStamp && !force) return;
  if (outChanged) *outChanged = stamp != fStamp;
  _RefreshTableExtraProperties();
  std::vector<sLONG> stamps;
  fTable->GetFieldsStamps(stamps);
  const size_t count = std::max(fEntries.size(), stamps.size());
  for (size_t i = 0; i < count; ++i) {
    const sWORD n = sWORD(i + 1);
    const sLONG newStamp = i < stamps.size() ? stamps[i] : 0;
    CDBQ7Field* oldField = i < fEntries.size() ? fEntries[i].fField : nullptr;
    const sLONG oldStamp = i < fEntries.size() ? fEntries[i].fStamp : 0;
    VRefPtr<CDBQ7Field> newField = AdoptRef(fTable->RetainNthField(n));
    if (oldField) {
      const VUUID oldID = oldField->GetUUID();
      if (newStamp == 0 || !newField) {
        _Signaled_DelField(oldID, release);
        if (ioChanges) ++*ioChanges;
      } else if (newField->GetUUID() != oldID) {
        _Signaled_DelField(oldID, release);
        _RefreshOneField(newField.Get(), nullptr, release);
        if (ioChanges) ++*ioChanges;
      } else if (oldStamp != newStamp || force) {
        _RefreshOneField(newField.Get(), ioChanges, release);
      }
    } else if (newStamp != 0 && newField) {
      _RefreshOneField(newField.Get(), nullptr, release);  // an added field is no change
    }
  }
  fStamp = stamp;
}

void VDBQ7TableProxy::_RefreshOneField(CDBQ7Field* field, sLONG* ioChanges, VReleaseList& release) {
  const sLONG n = field->GetNum();
  const uint8_t code = GetFieldKind(field);
  bool changed = false;
  if (n > sLONG(fEntries.size())) {
    // Within the reserved room the entries do not move for the readers without lock.
    fEntries.resize(size_t(n));
    critere& e = fEntries[size_t(n - 1)];
    field->Retain();
    e.fField = field;
    e.fKind = code;
    e.fStamp = field->GetStamp();
    fFieldCount = sWORD(n);
  } else if (n >= 1) {
    critere& e = fEntries[size_t(n - 1)];
    changed = e.fKind != code;
    e.fKind = code;
    e.fStamp = field->GetStamp();
    if (e.fField != field) {
      if (e.fField) release.push_back(e.fField);
      field->Retain();
      e.fField = field;
    }
    if (code != kFieldSubTable && e.fSubTable && e.fSubTable->_DisconnectFromConvertedSubTable(this, release)) {
      if (std::find(fOrphans.begin(), fOrphans.end(), e.fSubTable) == fOrphans.end()) fOrphans.push_back(e.fSubTable);
      e.fSubTable = nullptr;
    }
  }
  if (ioChanges && changed) ++*ioChanges;
  if (!fMaster && fLinked) fLinked->_RefreshOneField(field, ioChanges, release);
}

bool VDBQ7TableProxy::_CutEntry(critere& e, VReleaseList& release) {
  if (e.fSubTable) {
    if (!e.fSubTable->_DisconnectFromConvertedSubTable(this, release)) return false;
    if (std::find(fOrphans.begin(), fOrphans.end(), e.fSubTable) == fOrphans.end()) fOrphans.push_back(e.fSubTable);
    e.fSubTable = nullptr;
  }
  if (e.fField) release.push_back(e.fField);
  e = critere();
  return true;
}

void VDBQ7TableProxy::_Signaled_DelField(const VUUID& id, VReleaseList& release) {
  for (critere& e : fEntries)
    if (e.fField && e.fField->GetUUID() == id) {
      _CutEntry(e, release);
      return;
    }
}

bool VDBQ7TableProxy::_DisconnectFromConvertedSubTable(VDBQ7TableProxy* master, VReleaseList& release) {
  if (fMaster != master) return false;
  if (fLinked && !fLinked->fMaster && fLinked->fLinked == this) fLinked->fLinked = nullptr;
  if (fTable) {
    for (critere& e : fEntries) {
      if (e.fField) release.push_back(e.fField);
      e.fKind = kFieldNone;
      e.fField = nullptr;
      e.fStamp = 0;
    }
    fVisible = false;
    fTrashed = true;
    fTable->Release();
    fTable = nullptr;
  }
  return true;
}

bool VDBQ7TableProxy::SynchronizeDeletedDBQ7Table(const VUUID& id, VReleaseList& release) {
  auto lock = _Lock();
  if (!fTable || fTable->GetUUID() != id) return false;
  for (critere& e : fEntries)
    if (e.fField) _CutEntry(e, release);
  fVisible = false;
  fTrashed = true;
  fTable->Release();
  fTable = nullptr;
  return true;
}

// --- iterators ------------------------------------------------------------------------

VFieldIterator::VFieldIterator(const VDBQ7TableProxy* table) : fTable(table) {
  if (table) table->GetValidFields(fFields);
  fField = fFields.empty() ? 0 : fFields[0];
}

VFieldIterator& VFieldIterator::operator++() {
  if (fPos < fFields.size()) ++fPos;
  fField = fPos < fFields.size() ? fFields[fPos] : 0;
  return *this;
}

VTableIterator::VTableIterator(const VDBQ7TableProxyList* database)
    : fDatabase(database ? database : GetApplicationTables()) {
  fTableNo = fDatabase ? fDatabase->GetNextTableNo(0) : 0;
}

VDBQ7TableProxy* VTableIterator::GetTable() const { return fDatabase ? fDatabase->GetCritHandle(fTableNo) : nullptr; }

VTableIterator& VTableIterator::operator++() {
  fTableNo = fDatabase && fTableNo != 0 ? fDatabase->GetNextTableNo(fTableNo) : 0;
  return *this;
}

}  // namespace q7
