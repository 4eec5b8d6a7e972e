#include "language/values/runtime/VArray.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "language/values/runtime/MacHandles.h"

namespace q7 {

namespace {
// The block size for a capacity, or -1 when it exceeds what the block layer hands out.
int32_t _BlockBytes(int64_t capacity, int16_t elementSize) {
  int64_t bytes = capacity * elementSize;
  return bytes < 0 || bytes > kMaxBlockSize ? -1 : int32_t(bytes);
}
}  // namespace

// A growth step or element size below 1 would shrink the block under the elements.
VArray::VArray(int16_t elementSize, int16_t growthStep, uint16_t flags)
    : fBlock(nouvhandle(0)),
      fGrowthStep(std::max<int16_t>(growthStep, 1)),
      fElementSize(std::max<int16_t>(elementSize, 1)),
      fFlags(flags) {}

VArray::~VArray() {
  effhandle(&fBlock);
  fCount = 0;
}

void* VArray::GetElemPtr(int32_t index) const { return _Bytes() + int64_t(index) * fElementSize; }

bool VArray::xAddOneSlot() {
  if (fCapacity > fCount) return true;
  int32_t bytes = _BlockBytes(int64_t(fCapacity) + fGrowthStep, fElementSize);
  if (bytes >= 0 && sethsize(fBlock, bytes) == 0) fCapacity += fGrowthStep;
  return fCapacity > fCount;
}

int32_t VArray::_oAddElem(const void* element) {
  if (!xAddOneSlot()) return -1;
  std::memcpy(GetElemPtr(fCount), element, size_t(fElementSize));
  return fCount++;
}

bool VArray::xDicoFind(const void* element, int32_t& position) {
  int32_t count = oGetNbElem();
  oLockArray();
  int32_t low = 0, high = count;
  while (high > low) {
    int32_t middle = (low + high) >> 1;
    int c = _oCompare(element, GetElemPtr(middle));
    if (c < 0) {
      high = middle;
    } else if (c > 0) {
      low = middle + 1;
    } else {
      position = middle;
      oUnlockArray();
      return true;
    }
  }
  position = low;
  oUnlockArray();
  return false;
}

int32_t VArray::oAddElem(const void* element) {
  if (!IsSorted()) return _oAddElem(element);
  int32_t position = 0;
  xDicoFind(element, position);
  return oInsertElem(element, position) ? position : -1;
}

bool VArray::oInsertElem(const void* element, int32_t index) {
  if (index >= fCount) return _oAddElem(element) != -1;
  if (!xAddOneSlot()) return false;
  if (index < 0) index = 0;
  std::memmove(GetElemPtr(index + 1), GetElemPtr(index), size_t(fCount - index) * size_t(fElementSize));
  std::memcpy(GetElemPtr(index), element, size_t(fElementSize));
  ++fCount;
  return true;
}

void VArray::oGetElem(int32_t index, void* destination) {
  if (index < 0 || index >= fCount) return;
  std::memcpy(destination, GetElemPtr(index), size_t(fElementSize));
}

void VArray::oDeleteElem(int32_t index) {
  if (index < 0 || index >= fCount) return;
  if (index < fCount - 1)
    std::memmove(GetElemPtr(index), GetElemPtr(index + 1), size_t(fCount - index - 1) * size_t(fElementSize));
  --fCount;
}

void VArray::oDeleteNElems(int32_t first, int32_t n) {
  if (first < 0 || first >= fCount) return;
  if (n > fCount - first) n = fCount - first;
  if (n <= 0) return;
  int32_t tail = fCount - first - n;
  if (tail > 0) std::memmove(GetElemPtr(first), GetElemPtr(first + n), size_t(tail) * size_t(fElementSize));
  fCount -= n;
}

void VArray::oDeleteLastElem() {
  if (fCount >= 1) oDeleteElem(fCount - 1);
}

void VArray::oReinitArray() {
  if (fLockCount > 0) wunlock(fBlock);
  if (fBlock) sethsize(fBlock, 0);
  fCount = fCapacity = 0;
  fLockCount = 0;
}

int32_t VArray::oFindElem(const void* element) {
  if (IsSorted()) {
    int32_t position = -1;
    return xDicoFind(element, position) ? position : -1;
  }
  oLockArray();
  int32_t found = -1;
  for (int32_t i = 0; i < fCount; ++i) {
    if (_oCompare(element, GetElemPtr(i)) == 0) {
      found = i;
      break;
    }
  }
  oUnlockArray();
  return found;
}

int16_t VArray::oReserveRoom(int32_t n, bool withGrowth) {
  int64_t needed = int64_t(fCount) + n;
  if (fCapacity >= needed) return 0;
  int64_t capacity = needed + (withGrowth ? fGrowthStep : 0);
  int32_t bytes = _BlockBytes(capacity, fElementSize);
  if (bytes < 0) return erreure = kMemFullErr;
  int16_t err = int16_t(sethsize(fBlock, bytes));
  if (err == 0) fCapacity = int32_t(capacity);
  return err;
}

int32_t VArray::oAddNSpaces(int32_t n, bool zero) {
  if (n < 0) return -1;
  int32_t first = fCount;
  oReserveRoom(n, false);
  if (fCapacity - fCount < n) return -1;
  if (zero && n > 0) std::memset(GetElemPtr(fCount), 0, size_t(n) * size_t(fElementSize));
  fCount += n;
  return first;
}

bool VArray::CopyFrom(VArray& source) {
  oReinitArray();
  if (&source == this) return true;
  int32_t n = source.oGetNbElem();
  if (n == 0) return true;
  // Bytes are copied as this array's elements: a different size would read past the source.
  if (source.fElementSize != fElementSize) return false;
  if (oAddNSpaces(n, false) == -1) return false;
  source.oLockArray();
  oLockArray();
  std::memcpy(GetElemPtr(0), source.GetElemPtr(0), size_t(n) * size_t(fElementSize));
  source.oUnlockArray();
  oUnlockArray();
  return true;
}

void VArray::oLockArray() {
  if (!fBlock) return;
  if (fLockCount++ == 0) wlock(fBlock);
}

void VArray::oUnlockArray() {
  if (!fBlock || fLockCount <= 0) return;
  if (--fLockCount == 0) wunlock(fBlock);
}

void VArray::oSort(bool ascending) {
  oLockArray();
  int32_t count = oGetNbElem();
  if (count > 0) {
    if (ascending) _oSortAscending(0, count);
    else _oSortDescending(0, count);
  }
  oUnlockArray();
}

int32_t VArray::aGetMemUsage() const { return GetHandleSize(fBlock); }

int VArray::_oCompare(const void* a, const void* b) {
  auto pa = reinterpret_cast<uintptr_t>(a), pb = reinterpret_cast<uintptr_t>(b);
  return pa < pb ? -1 : (pa > pb ? 1 : 0);
}

void VArray::_oSortAscending(int32_t first, int32_t end) { _Sort(first, end, true); }
void VArray::_oSortDescending(int32_t first, int32_t end) { _Sort(first, end, false); }

void VArray::_Swap(int32_t i, int32_t j) {
  char* a = static_cast<char*>(GetElemPtr(i));
  char* b = static_cast<char*>(GetElemPtr(j));
  for (int16_t k = 0; k < fElementSize; ++k) std::swap(a[k], b[k]);
}

// Quicksort with the first element as pivot: the smaller part is sorted by a recursive
// call, the larger by the next round, so the recursion stays logarithmically deep.
void VArray::_Sort(int32_t first, int32_t end, bool ascending) {
  const int sign = ascending ? 1 : -1;
  while (end - first >= 2) {
    const void* pivot = GetElemPtr(first);
    int32_t i = first + 1, j = end - 1;
    for (;;) {
      while (i < end && sign * _oCompare(GetElemPtr(i), pivot) <= 0) ++i;
      while (j > first && sign * _oCompare(GetElemPtr(j), pivot) >= 0) --j;
      if (i >= j) break;
      _Swap(i, j);
    }
    if (j == first) {
      ++first;
      continue;
    }
    _Swap(first, j);
    int32_t leftSize = j - first, rightSize = end - (j + 1);
    if (leftSize < rightSize) {
      if (ascending) _oSortAscending(first, j);
      else _oSortDescending(first, j);
      first = j + 1;
    } else {
      if (ascending) _oSortAscending(j + 1, end);
      else _oSortDescending(j + 1, end);
      end = j;
    }
  }
}

}  // namespace q7
