// How a query runs and what it gives back.
#pragma once

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/dbq7/CDBQ7Selection.h"
#include "platform/dbq7/DBQ7Types.h"

namespace vkit {

class CDBQ7QueryOptions : public VRefCountedObject {
 public:
  void SetFilter(CDBQ7Selection* restriction) { fFilter.Set(restriction); }
  CDBQ7Selection* GetFilter() const { return fFilter.Get(); }
  void SetLimit(sLONG8 limit) { fLimit = limit; }       // 0: none
  sLONG8 GetLimit() const { return fLimit; }
  void SetRecordLockMode(sLONG mode) { fLockMode = mode; }
  sLONG GetRecordLockMode() const { return fLockMode; }
  void SetWayOfLoadingFirstRecord(bool forModification) { fLoadForModification = forModification; }
  bool GetWayOfLoadingFirstRecord() const { return fLoadForModification; }
  void SetWantsLockedSet(bool v) { fWantsLockedSet = v; }
  bool GetWantsLockedSet() const { return fWantsLockedSet; }
  void SetWantedResult(sLONG v) { fWanted = v; }
  sLONG GetWantedResult() const { return fWanted; }
  void SetWantsFirstRecord(bool v) { fWantsFirstRecord = v; }
  bool GetWantsFirstRecord() const { return fWantsFirstRecord; }

 private:
  VRefPtr<CDBQ7Selection> fFilter;
  sLONG8 fLimit = 0;
  sLONG fLockMode = DBQ7_ReadOnly;
  bool fLoadForModification = false;
  bool fWantsLockedSet = false;
  sLONG fWanted = DBQ7_WantSelection;
  bool fWantsFirstRecord = false;
};

}  // namespace vkit
