#include "language/values/forms/PluginPointers.h"

#include <algorithm>

#include "language/values/forms/PluginArrayRows.h"
#include "language/values/pointers/PointerRecord.h"
#include "language/values/pointers/VQ7Pointer.h"

namespace q7 {

namespace {

constexpr sLONG kRefSize = sLONG(sizeof(void*));

const VQ7Pointer* AsPointer(const vkit::IRefCountable* p) { return dynamic_cast<const VQ7Pointer*>(p); }

// Elements 0 to n of a one-dimensional array's block (none without block).
sLONG SlotCount(const champvar& cv) { return cv.GetBlock() ? GetArraySize(cv) + 1 : 0; }

// A pointer array (41) to records (20): the block is replaced only once complete.
int PointersToRecords(champvar& cv, bool release) {
  sLONG slots = SlotCount(cv);
  char** records = nouvhandle(std::max<sLONG>(slots, 1) * kLegacyPointerRecordSize, 0);
  if (!records) return -3;
  char** old = cv.GetBlock();
  for (sLONG i = 1; i < slots; ++i) {
    auto* p = LoadPacked<const vkit::IRefCountable*>(*old + size_t(i) * kRefSize);
    if (const VQ7Pointer* pointer = AsPointer(p)) pointer->GetLegacyPointer(*records + size_t(i) * kLegacyPointerRecordSize);
  }
  if (release && old) {
    for (sLONG i = 0; i < slots; ++i)
      if (auto* p = LoadPacked<const vkit::IRefCountable*>(*old + size_t(i) * kRefSize)) p->Release();
    effhandle(old);
  }
  cv.SetBlock(records);
  cv.fKind = kCV_ArrayLegacyPointer;
  return 0;
}

// A record array (20) to pointers (41).
int RecordsToPointers(champvar& cv, bool release) {
  sLONG slots = SlotCount(cv);
  char** old = cv.GetBlock();
  if (old) slots = std::min<sLONG>(slots, GetHandleSize(old) / kLegacyPointerRecordSize);
  char** pointers = nouvhandle(std::max<sLONG>(slots, 1) * kRefSize, 0);
  if (!pointers) return -3;
  for (sLONG i = 1; i < slots; ++i)
    StorePacked(*pointers + size_t(i) * kRefSize,
                static_cast<const vkit::IRefCountable*>(
                    VQ7Pointer::CreateFromLegacy(*old + size_t(i) * kLegacyPointerRecordSize)));
  if (release && old) effhandle(old);
  cv.SetBlock(pointers);
  cv.fKind = kCV_ArrayPointer;
  return 0;
}

// Every row of a two-dimensional array through one-row conversion f, on a duplicate of
// the rows block; with release the old rows block is freed.
template <class F>
int ConvertAllRows(champvar& cv, bool release, F f) {
  char** rows = cv.GetBlock();
  char** copy = nullptr;
  if (handletohandle(rows, &copy) != 0 || !copy) return -3;
  if (release) effhandle(rows);
  cv.SetBlock(copy);
  return ConvertRowsOf(copy, GetArraySize(cv), f);
}

}  // namespace

int ConvertVQ7PointerToPointeurrec(champvar& cv, bool release, bool* changed) {
  if (changed) *changed = false;
  int err = 0;
  if (cv.fKind == kCV_Pointer) {
    auto* p = cv.GetPointer();
    const VQ7Pointer* pointer = AsPointer(p);
    char** record = nullptr;
    if (pointer) {
      record = nouvhandle(kLegacyPointerRecordSize, 0);
      if (record) pointer->GetLegacyPointer(*record);
      else err = -3;
    }
    if (release && p) p->Release();
    cv.fKind = kCV_LegacyPointer;
    cv.SetRecordBlock(record);
  } else if (cv.fKind == kCV_ArrayPointer) {
    if (PointersToRecords(cv, release) != 0) return -3;
  } else if (RowsOfKind(cv, kCV_ArrayPointer)) {
    err = ConvertAllRows(cv, release, [release](champvar& row) { return PointersToRecords(row, release); });
  } else {
    return 0;
  }
  if (changed) *changed = true;
  return err;
}

int TestConvertVQ7PointerToPointeurrec(const champvar& cv, bool* needs) {
  *needs = cv.fKind == kCV_Pointer || cv.fKind == kCV_ArrayPointer || RowsOfKind(cv, kCV_ArrayPointer);
  return 0;
}

int ConvertPointeurrecToVQ7Pointer(champvar& cv, bool release, bool* changed) {
  if (changed) *changed = false;
  int err = 0;
  if (cv.fKind == kCV_LegacyPointer) {
    char** record = cv.GetRecordBlock();
    bool whole = record && GetHandleSize(record) >= kLegacyPointerRecordSize;
    const VQ7Pointer* pointer = whole ? VQ7Pointer::CreateFromLegacy(*record) : nullptr;
    if (release) effhandle(record);
    cv.fKind = kCV_Pointer;
    cv.SetPointer(pointer);
  } else if (cv.fKind == kCV_ArrayLegacyPointer) {
    if (RecordsToPointers(cv, release) != 0) return -3;
  } else if (RowsOfKind(cv, kCV_ArrayLegacyPointer)) {
    err = ConvertAllRows(cv, release, [release](champvar& row) { return RecordsToPointers(row, release); });
  } else {
    return 0;
  }
  if (changed) *changed = true;
  return err;
}

}  // namespace q7
