// The walks that the plug-in conversions share over two-dimensional arrays: whether row 0
// is of a kind, and the conversion of every row (n down to 0) of a rows block.
#pragma once

#include "language/values/arrays/ArrayStorage.h"
#include "language/values/cell/ChampVar.h"
#include "language/values/runtime/MacHandles.h"

namespace q7 {

// Whether a two-dimensional array's row 0 is of the kind.
inline bool RowsOfKind(const champvar& cv, uint8_t kind) {
  if (cv.fKind != kCV_Array2D || !cv.GetBlock()) return false;
  champvar row0;
  LoadRow(*cv.GetBlock(), row0);
  return row0.fKind == kind;
}

// Converts every row (n down to 0) of the rows block with f (champvar& row -> error), the
// first error ending the walk.
template <class F>
int ConvertRowsOf(char** rows, sLONG count, F f) {
  int err = 0;
  for (sLONG r = count; r >= 0 && err == 0; --r) {
    champvar row;
    LoadRow(*rows + size_t(r) * kArrayRecordSize, row);
    err = f(row);
    StoreRow(*rows + size_t(r) * kArrayRecordSize, row);
  }
  return err;
}

// The same on a duplicate of the rows block when not releasing, so that the source
// array's rows stay untouched; the cell takes the block converted.
template <class F>
int ConvertRows(champvar& cv, bool release, F f) {
  char** rows = cv.GetBlock();
  char** target = rows;
  if (!release) {
    target = nullptr;
    if (handletohandle(rows, &target) != 0 || !target) return -3;
  }
  int err = ConvertRowsOf(target, GetArraySize(cv), f);
  cv.SetBlock(target);
  return err;
}

}  // namespace q7
