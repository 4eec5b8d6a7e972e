// What a query gave: a selection, a set, a count, the records it could not lock, the first record.
#pragma once

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/dbq7/CDBQ7Record.h"
#include "platform/dbq7/CDBQ7Selection.h"
#include "platform/dbq7/CDBQ7Set.h"

namespace vkit {

class CDBQ7QueryResult : public VRefCountedObject {
 public:
  CDBQ7Selection* GetSelection() const { return fSelection.Get(); }
  CDBQ7Set* GetSet() const { return fSet.Get(); }
  CDBQ7Set* GetLockedSet() const { return fLockedSet.Get(); }
  CDBQ7Record* GetFirstRecord() const { return fFirstRecord.Get(); }
  sLONG8 GetCount() const { return fCount; }

  VRefPtr<CDBQ7Selection> fSelection;
  VRefPtr<CDBQ7Set> fSet;
  VRefPtr<CDBQ7Set> fLockedSet;
  VRefPtr<CDBQ7Record> fFirstRecord;
  sLONG8 fCount = 0;
};

}  // namespace vkit
