// Keeping the application database in line with the engine's structure while it is open:
// tables added get their proxies and form catalogues; a table deleted (or whose number a
// new table took) hands its trigger and forms to the orphans, as the open does.
#include "data/TableProxies.h"
#include "database/application/VQ7Database_application_impl.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7Table.h"

namespace q7 {

using namespace vkit;

bool VQ7Database_application_impl::SynchronizeFromDBQ7Structure(bool force, bool* outChanged) {
  if (outChanged) *outChanged = false;
  if (!fBase || !fTables) return false;
  const sLONG stamp = fBase->GetStructureStamp();
  const bool changed = stamp != fStructureStamp;
  if (outChanged) *outChanged = changed;
  if (!changed && !force) return true;
  ReloadParam();
  sLONG changes = 0;
  VReleaseList release;
  fTables->SynchronizeFromDBQ7Structure(force, &changes, release);
  ReleaseAll(release);
  // A proxy whose engine table is gone, or whose number another table took, is retired
  // once: what its entry held goes to the orphans, and a table that took its number later
  // keeps its own.
  auto gone = [&](sWORD t) {
    VRefPtr<CDBQ7Table> table = AdoptRef(fBase->RetainTable(t));
    VDBQ7TableProxy* proxy = fTables->GetCritHandle(t);
    if (!proxy) return !table;
    if (fRetiredProxies.count(proxy) || (table && proxy->MatchUUID(table->GetUUID()))) return false;
    fRetiredProxies.insert(proxy);
    ++changes;
    return true;
  };
  const bool ok = _OrphanGoneTables(gone) && _RescueOrphanedTriggers() && _Init_FormLists_WithNewList();
  if (changes > 0) InvalidateCompiledCode();
  fStructureStamp = stamp;
  return ok;
}

}  // namespace q7
