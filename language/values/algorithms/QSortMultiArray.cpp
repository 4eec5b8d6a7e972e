#include "language/values/algorithms/QSortMultiArray.h"

#include <algorithm>
#include <new>

#include "app/processes/Q7SchedulerGlobals.h"
#include "language/values/arrays/ArrayLayout.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/text/LegacyTextCompare.h"
#include "platform/bedrock/tasks/VTaskMgr.h"
#include "platform/bedrock/text/VCollator.h"

namespace q7 {

namespace {

// Long merges hand the processor to the other processes.
constexpr sLONG kYieldSpan = 1001;

template <class T>
int ThreeWay(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

sLONG DateKey(const uint8_t* e) {
  datum d = LoadPacked<datum>(e);
  return sLONG(d.year) * 10000 + sLONG(d.month) * 100 + d.day;
}

int CompareMac(const void* a, sLONG la, const void* b, sLONG lb) {
  switch (CompareStringQ7(a, b, la, lb, 0)) {
    case kQ7Before: return -1;
    case kQ7After: return 1;
    default: return 0;
  }
}

int CompareUnicode(const vkit::VCollator* collator, const vkit::VInlineString& a, const vkit::VInlineString& b) {
  static const vkit::UniChar kEmpty = 0;
  const vkit::UniChar* pa = a.fString ? a.fString : &kEmpty;
  const vkit::UniChar* pb = b.fString ? b.fString : &kEmpty;
  if (collator) return collator->CompareString(pa, a.fLength, pb, b.fLength, true);
  // Without a collator: code-unit order, so the sort still terminates in a defined order.
  return std::lexicographical_compare(pa, pa + a.fLength, pb, pb + b.fLength)   ? -1
         : std::lexicographical_compare(pb, pb + b.fLength, pa, pa + a.fLength) ? 1
                                                                                : 0;
}

// The merge sort of _MergeSort for one key of plain integers: the keys read straight from
// the array's block, with the same order, stability and yields.
template <class T>
void MergeSortKeys(sLONG* order, std::vector<sLONG>& merge, sLONG lo, sLONG hi, char** block, bool ascending) {
  if (hi <= lo) return;
  const sLONG mid = lo + (hi - lo) / 2;
  MergeSortKeys<T>(order, merge, lo, mid, block, ascending);
  MergeSortKeys<T>(order, merge, mid + 1, hi, block, ascending);
  const char* base = *block;  // read again after the yields below
  auto key = [base](sLONG e) { return LoadPacked<T>(base + size_t(e) * sizeof(T)); };
  sLONG i = lo, j = mid + 1, out = lo;
  while (i <= mid && j <= hi) {
    const T a = key(order[i]), b = key(order[j]);
    merge[size_t(out++)] = (ascending ? b < a : a < b) ? order[j++] : order[i++];
  }
  while (i <= mid) merge[size_t(out++)] = order[i++];
  while (j <= hi) merge[size_t(out++)] = order[j++];
  std::copy(merge.begin() + lo, merge.begin() + hi + 1, order + lo);
  if (hi - lo >= kYieldSpan) vkit::VTaskMgr::Get()->Yield();
}

}  // namespace

QSortMultiArray::~QSortMultiArray() {
  if (fLink.fOrder) {
    wunlock(fLink.fOrder);
    effhandle(fLink.fOrder);
    fLink.fOrder = nullptr;
  }
}

champvar QSortMultiArray::_ArrayAt(sLONG i) const {
  champvar cv;
  LoadRow(*fLink.fArrays + size_t(i) * kArrayRecordSize, cv);
  return cv;
}

int QSortMultiArray::_CompareKey(const champvar& array, sLONG a, sLONG b) const {
  char** block = array.GetBlock();
  // A key array shorter than the sort (or without storage) has nothing to say about the
  // elements it lacks.
  if (!block || a > array.GetCount() || b > array.GetCount()) return 0;
  const uint8_t kind = array.GetKind();
  if (kind == kCV_ArrayBoolean) return ThreeWay(GetBit(*block, a), GetBit(*block, b));
  const sLONG size = ArrayElementSize(kind, block);
  if (size <= 0) return 0;
  const uint8_t* ea = ArrayElementPtr(block, kind, size, a);
  const uint8_t* eb = ArrayElementPtr(block, kind, size, b);
  switch (kind) {
    case kCV_ArrayReal: {
      Real x = LoadPacked<Real>(ea), y = LoadPacked<Real>(eb);
      return x < y ? -1 : (y < x ? 1 : 0);  // a NaN decides nothing
    }
    case kCV_ArrayShort: return ThreeWay(LoadPacked<sWORD>(ea), LoadPacked<sWORD>(eb));
    case kCV_ArrayLong:
    case kCV_ArrayTime:
      return ThreeWay(LoadPacked<sLONG>(ea), LoadPacked<sLONG>(eb));
    case kCV_ArrayLong8: return ThreeWay(LoadPacked<sLONG8>(ea), LoadPacked<sLONG8>(eb));
    case kCV_ArrayDate: return ThreeWay(DateKey(ea), DateKey(eb));
    case kCV_ArrayText: {
      char** ha = LoadCCRecord(ea).fBlock;
      char** hb = LoadCCRecord(eb).fBlock;
      if (!ha || !hb) return ThreeWay(ha != nullptr, hb != nullptr);
      return CompareMac(*ha, GetHandleSize(ha), *hb, GetHandleSize(hb));
    }
    case kCV_ArrayStrFix: {
      const sLONG la = std::min<sLONG>(ea[0], size - 1), lb = std::min<sLONG>(eb[0], size - 1);
      if (la == 0 || lb == 0) return ThreeWay(la != 0, lb != 0);
      return CompareMac(ea + 1, la, eb + 1, lb);
    }
    case kCV_ArrayUnicode:
      return CompareUnicode(fLink.fCollator, LoadPacked<vkit::VInlineString>(ea),
                            LoadPacked<vkit::VInlineString>(eb));
    default: return 0;  // pictures, BLOBs, pointers, objects, rows
  }
}

int QSortMultiArray::_Compare(sLONG a, sLONG b) const {
  if (a == b) return 0;
  for (sLONG k = 0; k < fLink.fKeyCount; ++k) {
    const SortArrayKey& key = fLink.fKeys[k];
    if (key.fArray < 0 || key.fArray >= fLink.fArrayCount) continue;
    int r = _CompareKey(_ArrayAt(key.fArray), a, b);
    if (r != 0) return key.fAscending ? r : -r;
  }
  return 0;
}

void QSortMultiArray::_MergeSort(sLONG lo, sLONG hi) {
  if (hi <= lo) return;
  const sLONG mid = lo + (hi - lo) / 2;
  _MergeSort(lo, mid);
  _MergeSort(mid + 1, hi);
  sLONG* order = fOrder + 1;  // positions 0 to n - 1 are entries 1 to n
  sLONG i = lo, j = mid + 1, out = lo;
  while (i <= mid && j <= hi) fMerge[out++] = _Compare(order[j], order[i]) < 0 ? order[j++] : order[i++];
  while (i <= mid) fMerge[out++] = order[i++];
  while (j <= hi) fMerge[out++] = order[j++];
  std::copy(fMerge.begin() + lo, fMerge.begin() + hi + 1, order + lo);
  if (hi - lo >= kYieldSpan) vkit::VTaskMgr::Get()->Yield();
}

bool QSortMultiArray::_MergeSortIntegers(sLONG n) {
  if (fLink.fKeyCount != 1) return false;
  const champvar array = _ArrayAt(fLink.fKeys[0].fArray);
  char** block = array.GetBlock();
  const uint8_t kind = array.GetKind();
  if (!block || array.GetCount() < n || ArrayHeaderSize(kind) != 0) return false;
  const sLONG size = ArrayElementSize(kind, block);
  const bool ascending = fLink.fKeys[0].fAscending != 0;
  sLONG* order = fOrder + 1;  // positions 0 to n - 1 are entries 1 to n
  switch (kind) {
    case kCV_ArrayShort:
      if (size != sizeof(sWORD)) return false;
      MergeSortKeys<sWORD>(order, fMerge, 0, n - 1, block, ascending);
      return true;
    case kCV_ArrayLong: case kCV_ArrayTime:
      if (size != sizeof(sLONG)) return false;
      MergeSortKeys<sLONG>(order, fMerge, 0, n - 1, block, ascending);
      return true;
    case kCV_ArrayLong8:
      if (size != sizeof(sLONG8)) return false;
      MergeSortKeys<sLONG8>(order, fMerge, 0, n - 1, block, ascending);
      return true;
    default:
      return false;
  }
}

int QSortMultiArray::_Reorder() {
  const sLONG n = fLink.fCount;
  for (sLONG i = 0; i < fLink.fArrayCount; ++i) {
    champvar array = _ArrayAt(i);
    char** block = array.GetBlock();
    if (!IsArrayKind(array.GetKind()) || !block || array.GetCount() < n) continue;
    char** copy = nullptr;
    if (handletohandle(block, &copy) != 0 || !copy) return kMemFullErr;
    const uint8_t kind = array.GetKind();
    if (kind == kCV_ArrayBoolean) {
      for (sLONG e = 1; e <= n; ++e) SetBit(*block, e, GetBit(*copy, fOrder[e]));
    } else {
      const sLONG size = ArrayElementSize(kind, block);
      for (sLONG e = 1; e <= n && size > 0; ++e)
        std::memcpy(ArrayElementPtr(block, kind, size, e), ArrayElementPtr(copy, kind, size, fOrder[e]), size_t(size));
    }
    effhandle(copy);
  }
  return 0;
}

int QSortMultiArray::Sort() {
  if (fLink.fKeyCount < 1 || !fLink.fKeys || !fLink.fArrays) return 0;
  const sLONG first = fLink.fKeys[0].fArray;
  if (first < 0 || first >= fLink.fArrayCount) return 0;
  const sLONG n = std::max<sLONG>(0, _ArrayAt(first).GetCount());
  fLink.fCount = n;
  if (size_t(n) + 1 > size_t(kMaxBlockSize) / sizeof(sLONG)) return kMemFullErr;
  fLink.fOrder = nouvhandle(int((size_t(n) + 1) * sizeof(sLONG)));
  if (!fLink.fOrder) return kMemFullErr;
  wlock(fLink.fOrder);
  fOrder = reinterpret_cast<sLONG*>(*fLink.fOrder);
  for (sLONG i = 0; i <= n; ++i) fOrder[i] = i;
  try {
    fMerge.resize(size_t(n) + 1);
  } catch (const std::bad_alloc&) {
    return kMemFullErr;
  }
  if (!_MergeSortIntegers(n)) _MergeSort(0, n - 1);
  return _Reorder();
}

int QuickSortArrayCV(sortarraysLink& link) {
  erreure = 0;
  int err;
  {
    QSortMultiArray sort(link);
    err = sort.Sort();
  }
  if (err != 0) erreure = sWORD(err);
  return erreure;
}

namespace {

void SortArrays(champvar* arrays, sLONG count, bool ascending, const vkit::VCollator* collator) {
  char** block = nouvhandle(int(count * kArrayRecordSize));
  if (!block) return;
  for (sLONG i = 0; i < count; ++i) StoreRow(*block + i * kArrayRecordSize, arrays[i]);
  SortArrayKey key{0, uint8_t(ascending ? 1 : 0)};
  sortarraysLink link;
  link.fCollator = collator;
  link.fArrayCount = count;
  link.fArrays = block;
  link.fKeyCount = 1;
  link.fKeys = &key;
  QuickSortArrayCV(link);
  effhandle(block);
}

}  // namespace

void SortOneArrayCV(champvar& array, bool ascending, const vkit::VCollator* collator) {
  if (!IsArrayKind(array.GetKind())) return;
  SortArrays(&array, 1, ascending, collator);
}

void SortTwoArrayCV(champvar& keyArray, champvar& otherArray, bool ascending, const vkit::VCollator* collator) {
  if (!IsArrayKind(keyArray.GetKind()) || !IsArrayKind(otherArray.GetKind())) return;
  champvar both[2];
  std::memcpy(&both[0], &keyArray, kArrayRecordSize);
  std::memcpy(&both[1], &otherArray, kArrayRecordSize);
  SortArrays(both, 2, ascending, collator);
}

}  // namespace q7
