// Sorting arrays together: one or several arrays rearranged by one or several keys with
// a stable merge sort over element numbers; the elements themselves move once, at the end.
#pragma once

#include "language/values/cell/ChampVar.h"

namespace vkit {
class VCollator;
}

namespace q7 {

// One key: the 0-based position of its array in the request, and its direction.
struct SortArrayKey {
  sLONG fArray = 0;
  uint8_t fAscending = 1;
};

// A sort request, filled and owned by the caller. fArrays is a block of fArrayCount
// 16-byte array records that share the callers' storage blocks, so that the callers'
// elements are rearranged in place. fCount and fOrder belong to the sort.
struct sortarraysLink {
  const vkit::VCollator* fCollator = nullptr;
  sLONG fArrayCount = 0;
  char** fArrays = nullptr;
  sLONG fCount = 0;
  char** fOrder = nullptr;
  sLONG fKeyCount = 0;
  const SortArrayKey* fKeys = nullptr;
};

// 0, or the legacy memory error (also left in erreure).
int QuickSortArrayCV(sortarraysLink& link);
void SortOneArrayCV(champvar& array, bool ascending, const vkit::VCollator* collator);
void SortTwoArrayCV(champvar& keyArray, champvar& otherArray, bool ascending, const vkit::VCollator* collator);

}  // namespace q7
