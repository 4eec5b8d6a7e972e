#include "data/TableProxies.h"

#include <atomic>

#include "platform/dbq7/CDBQ7Base.h"

namespace q7 {

using namespace vkit;

namespace {

std::atomic<VDBQ7TableProxyList*> gApplicationTables{nullptr};

}  // namespace

VDBQ7TableProxyList::~VDBQ7TableProxyList() {
  if (gApplicationTables.load() == this) ClearApplicationTables();
  // Subtable proxies belong to their presented tables; the tables go first to last.
  fTables.clear();
}

bool VDBQ7TableProxyList::Init(CDBQ7Base* base) {
  std::lock_guard<std::recursive_mutex> lock(fStructureLock);
  fTables.clear();
  fBase = VRefPtr<CDBQ7Base>(base);
  if (!base) return false;
  const sLONG last = std::min<sLONG>(base->GetMaxTableNum(), 32767);
  // Readers look tables up without the lock: the list never moves, even when tables are added.
  fTables.reserve(32767);
  fTables.resize(size_t(std::max<sLONG>(last, 0)));
  for (sLONG n = 1; n <= last; ++n) {
    VRefPtr<CDBQ7Table> t = AdoptRef(base->RetainTable(n));
    if (t) fTables[size_t(n - 1)] = std::make_unique<VDBQ7TableProxy>(this, t.Get());
  }
  for (auto& t : fTables)
    if (t && !t->BuildSubTableProxies(this)) return false;
  return true;
}

VDBQ7TableProxy* VDBQ7TableProxyList::GetCritHandle(sWORD tableNo) const {
  if (tableNo < 1 || size_t(tableNo) > fTables.size()) return nullptr;
  return fTables[size_t(tableNo - 1)].get();
}

sWORD VDBQ7TableProxyList::GetNextTableNo(sWORD tableNo) const {
  for (size_t n = size_t(std::max<sWORD>(tableNo, 0)) + 1; n <= fTables.size(); ++n)
    if (fTables[n - 1]) return sWORD(n);
  return 0;
}

void VDBQ7TableProxyList::SynchronizeFromDBQ7Structure(bool force, sLONG* ioChanges, VReleaseList& release) {
  std::lock_guard<std::recursive_mutex> lock(fStructureLock);
  if (!fBase) return;
  for (size_t i = 0; i < fTables.size(); ++i) {
    VDBQ7TableProxy* proxy = fTables[i].get();
    if (!proxy) continue;
    VRefPtr<CDBQ7Table> table = AdoptRef(fBase->RetainTable(sLONG(i + 1)));
    if (table && proxy->MatchUUID(table->GetUUID())) {
      proxy->SynchronizeFromDBQ7Table(force, nullptr, ioChanges, release);
    } else if (VRefPtr<CDBQ7Table> mine = AdoptRef(proxy->RetainDBQ7Table())) {
      proxy->SynchronizeDeletedDBQ7Table(mine->GetUUID(), release);
    }
  }
  // Tables added since: a proxy each, and the subtable proxies their fields ask for.
  const sLONG last = std::min<sLONG>(fBase->GetMaxTableNum(), 32767);
  if (size_t(last) > fTables.size()) fTables.resize(size_t(last));
  for (sLONG n = 1; n <= last; ++n) {
    if (fTables[size_t(n - 1)]) continue;
    VRefPtr<CDBQ7Table> t = AdoptRef(fBase->RetainTable(n));
    if (t) {
      fTables[size_t(n - 1)] = std::make_unique<VDBQ7TableProxy>(this, t.Get());
      fTables[size_t(n - 1)]->BuildSubTableProxies(this);
    }
  }
}

void ReleaseAll(VReleaseList& release) {
  for (IRefCountable* o : release)
    if (o) o->Release();
  release.clear();
}

void SetApplicationTables(VDBQ7TableProxyList* tables) { gApplicationTables.store(tables); }
void ClearApplicationTables() { gApplicationTables.store(nullptr); }
VDBQ7TableProxyList* GetApplicationTables() { return gApplicationTables.load(); }

sWORD GetLastTableNo(const VDBQ7TableProxyList* database) { return database ? database->GetLastTableNo() : 0; }
sWORD GetNextTableNo(const VDBQ7TableProxyList* database, sWORD tableNo) {
  return database ? database->GetNextTableNo(tableNo) : 0;
}
sWORD GetLastTableNo() { return GetLastTableNo(GetApplicationTables()); }
sWORD GetNextTableNo(sWORD tableNo) { return GetNextTableNo(GetApplicationTables(), tableNo); }
sWORD GetFirstTableNo() { return GetNextTableNo(0); }

VDBQ7TableProxy* GetCritHandle(const VDBQ7TableProxyList* database, sWORD tableNo) {
  return database ? database->GetCritHandle(tableNo) : nullptr;
}

VDBQ7TableProxy* GetCritHandle(sWORD tableNo) { return GetCritHandle(GetApplicationTables(), tableNo); }

VDBQ7TableProxy* GetCritHandle(VDBQ7TableProxy* table, sWORD field) {
  if (!table || field == 0) return table;
  return table->GetSubTable(field);
}

VDBQ7TableProxy* GetMasterCritHandle(const VDBQ7TableProxy* table, sWORD* outField) {
  VDBQ7TableProxy* master = table ? table->GetMaster() : nullptr;
  if (outField) *outField = master ? master->FindSubTable(table) : 0;
  return master;
}

sWORD GetMasterTable(const VDBQ7TableProxy* table) {
  while (table && table->GetMaster()) table = table->GetMaster();
  return table ? table->GetTableNo() : 0;
}

VDBQ7TableProxyList* GetTableDatabase(const VDBQ7TableProxy* table) {
  return table ? GetApplicationTables() : nullptr;
}

}  // namespace q7
