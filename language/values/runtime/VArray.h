// An array of fixed-size elements kept in one relocatable block, either in insertion
// order or sorted (a dictionary array, searched by halving). The operations reach each
// other through the virtual slots, so that a derived array that replaces one (most often
// the ordering, _oCompare) changes every operation that uses it. Indices start at 0;
// -1 stands for none or failure. One thread at a time; locking pins the block and is no
// mutual exclusion.
#pragma once

#include <cstdint>

#include "platform/bedrock/kernel/VObject.h"

namespace q7 {

class VArray : public vkit::VObject {
 public:
  // Flag bit 0: the array keeps its elements sorted.
  static constexpr uint16_t kSorted = 1;

  VArray(int16_t elementSize, int16_t growthStep, uint16_t flags);
  ~VArray() override;
  VArray(const VArray&) = delete;
  VArray& operator=(const VArray&) = delete;

  // Replaces the contents with a byte copy of the source's elements (same element size;
  // not re-sorted); false, with this array left empty, when room can't be made or the
  // element sizes differ.
  virtual bool CopyFrom(VArray& source);
  // Appends, or in a sorted array inserts where the search leads; the index, -1 on failure.
  virtual int32_t oAddElem(const void* element);
  // Adds n elements at the end (zero-filled with the flag); the first new index or -1.
  virtual int32_t oAddNSpaces(int32_t n, bool zero);
  // Inserts before index (a negative index is 0, one at or past the count appends).
  virtual bool oInsertElem(const void* element, int32_t index);
  // Copies element index to destination; an index outside 0 to count - 1 copies nothing.
  virtual void oGetElem(int32_t index, void* destination);
  virtual void oDeleteElem(int32_t index);
  virtual void oDeleteNElems(int32_t first, int32_t n);
  virtual void oDeleteLastElem();
  // Empties the array and its block.
  virtual void oReinitArray();
  // The index of an equal element, -1 when absent.
  virtual int32_t oFindElem(const void* element);
  // Makes room for n more elements (plus the growth step with the flag): the block
  // layer's error of the resize, 0 when there was room.
  virtual int16_t oReserveRoom(int32_t n, bool withGrowth);
  virtual int32_t oGetNbElem() const { return fCount; }
  virtual void oLockArray();
  virtual void oUnlockArray();
  virtual void oSort(bool ascending);
  // The size in bytes of the storage block.
  virtual int32_t aGetMemUsage() const;

  int16_t GetElementSize() const { return fElementSize; }
  int32_t GetCapacity() const { return fCapacity; }
  int16_t GetLockCount() const { return fLockCount; }
  bool IsSorted() const { return (fFlags & kSorted) != 0; }
  // The address of element index; valid while the array is locked.
  void* GetElemPtr(int32_t index) const;

  // Binary search: true and the index of an equal element, or false and the insertion point.
  bool xDicoFind(const void* element, int32_t& position);

 protected:
  // The ordering: -1, 0 or 1 for a before, equal to, or after b. The base compares the
  // addresses, so an element equals only itself.
  virtual int _oCompare(const void* a, const void* b);
  // Plain append: the index, -1 on failure.
  virtual int32_t _oAddElem(const void* element);
  // In-place quicksort of [first, end).
  virtual void _oSortAscending(int32_t first, int32_t end);
  virtual void _oSortDescending(int32_t first, int32_t end);

  // Grows by the growth step when full; whether there is room for one more element.
  bool xAddOneSlot();

 private:
  void _Sort(int32_t first, int32_t end, bool ascending);
  void _Swap(int32_t i, int32_t j);
  char* _Bytes() const { return *fBlock; }

  int32_t fCount = 0;
  int32_t fCapacity = 0;
  char** fBlock = nullptr;
  int16_t fGrowthStep;
  int16_t fElementSize;
  int16_t fLockCount = 0;
  uint16_t fFlags;
};

}  // namespace q7
