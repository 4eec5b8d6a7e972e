// Searches of one array family: sequential, or binary when the caller asserts that the
// elements are in order. A handler lives for one search.
#pragma once

#include "language/values/cell/ChampVar.h"

namespace q7 {

class ILanguageContext;

class VChampVarArrayHandler {
 public:
  VChampVarArrayHandler(bool sorted, bool ascending, sLONG count, const uint8_t* element0, ILanguageContext* context)
      : fSorted(sorted), fAscending(ascending), fCount(count), fElements(element0), fContext(context) {}
  virtual ~VChampVarArrayHandler() = default;
  VChampVarArrayHandler(const VChampVarArrayHandler&) = delete;
  VChampVarArrayHandler& operator=(const VChampVarArrayHandler&) = delete;

  // Searches from start (1 to count + 1) to count for the key (a cell already converted to
  // the element kind). Returns whether it was found. foundIndex receives the match, or on
  // failure -1 (sequential) or the insertion point (binary). count, when given, receives
  // the number of matches.
  virtual bool FindInArray(const champvar& key, sLONG start, sLONG& foundIndex, sLONG* count) = 0;

 protected:
  bool fSorted;
  bool fAscending;
  sLONG fCount;
  const uint8_t* fElements;
  ILanguageContext* fContext;
};

}  // namespace q7
