// The table proxies of a database: one per engine table number (a number without table
// has none), their subtable proxies, the structure lock and the synchronisation after
// structure changes. The running application database's list is installed with
// SetApplicationTables; with none installed every lookup by number answers none.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "data/VDBQ7TableProxy.h"
#include "data/VVirtualStructure.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace vkit {
class CDBQ7Base;
}

namespace q7 {

class VDBQ7TableProxyList {
 public:
  VDBQ7TableProxyList() = default;
  ~VDBQ7TableProxyList();
  VDBQ7TableProxyList(const VDBQ7TableProxyList&) = delete;
  VDBQ7TableProxyList& operator=(const VDBQ7TableProxyList&) = delete;

  // Makes the proxies of every table of the base, then their subtable proxies; false when
  // a subtable field cannot be resolved.
  bool Init(vkit::CDBQ7Base* base);
  vkit::CDBQ7Base* GetBase() const { return fBase.Get(); }

  VDBQ7TableProxy* GetCritHandle(sWORD tableNo) const;
  // The size of the list (holes included); the next existing number after one (0: none).
  sWORD GetLastTableNo() const { return sWORD(fTables.size()); }
  sWORD GetNextTableNo(sWORD tableNo) const;

  // After a structure change: each table synchronised, a table that disappeared cut off,
  // a new table given its proxy. ioChanges counts the changes that invalidate compiled
  // code. Engine objects dropped are appended to release.
  void SynchronizeFromDBQ7Structure(bool force, sLONG* ioChanges, VReleaseList& release);

  std::recursive_mutex& GetStructureLock() const { return fStructureLock; }
  // The virtual structures: false the display structure, true the code structure.
  VVirtualStructure& GetVirtualStructure(bool code) { return code ? fCodeStructure : fDisplayStructure; }

 private:
  vkit::VRefPtr<vkit::CDBQ7Base> fBase;
  std::vector<std::unique_ptr<VDBQ7TableProxy>> fTables;  // index = table number - 1
  mutable std::recursive_mutex fStructureLock;
  VVirtualStructure fDisplayStructure, fCodeStructure;
};

// Releases what a synchronisation dropped.
void ReleaseAll(VReleaseList& release);

// The running application database's proxies (not owned; null: none).
void SetApplicationTables(VDBQ7TableProxyList* tables);
void ClearApplicationTables();
VDBQ7TableProxyList* GetApplicationTables();

// Numbering of the running application database (0 when none runs).
sWORD GetLastTableNo();
sWORD GetNextTableNo(sWORD tableNo);
sWORD GetFirstTableNo();
sWORD GetLastTableNo(const VDBQ7TableProxyList* database);
sWORD GetNextTableNo(const VDBQ7TableProxyList* database, sWORD tableNo);

}  // namespace q7
