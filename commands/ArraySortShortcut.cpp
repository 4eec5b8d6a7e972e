#include "commands/ArraySortShortcut.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>

#include "language/values/arrays/ArrayLayout.h"
#include "language/values/cell/ValueCell.h"

namespace q7 {

namespace {

// Elements 1 to n of a number array as values, or false when the storage does not match.
template <class T>
bool _Load(const champvar& array, std::vector<T>& out) {
  char** block = array.GetBlock();
  const sLONG n = array.GetCount();
  const sLONG size = ArrayElementSize(array.GetKind(), block);
  if (!block || n < 0 || size != sLONG(sizeof(T)) || GetHandleSize(block) < (sLONG8(n) + 1) * size) return false;
  out.resize(static_cast<size_t>(n));
  std::memcpy(out.data(), ArrayElementPtr(block, array.GetKind(), size, 1), out.size() * sizeof(T));
  if constexpr (std::is_floating_point_v<T>) {
    // NaN orders nothing; the general sort knows how to leave it alone.
    if (std::any_of(out.begin(), out.end(), [](T v) { return std::isnan(v); })) return false;
  }
  return true;
}

template <class T>
bool _SortInPlace(champvar& array, bool ascending) {
  std::vector<T> values;
  if (!_Load(array, values)) return false;
  // Equal integers cannot be told apart, so only reals need a stable sort (0 and -0).
  if constexpr (std::is_floating_point_v<T>) {
    if (ascending) std::stable_sort(values.begin(), values.end());
    else std::stable_sort(values.begin(), values.end(), std::greater<T>());
  } else {
    if (ascending) std::sort(values.begin(), values.end());
    else std::sort(values.begin(), values.end(), std::greater<T>());
  }
  if (!values.empty())
    std::memcpy(ArrayElementPtr(array.GetBlock(), array.GetKind(), sLONG(sizeof(T)), 1), values.data(),
                values.size() * sizeof(T));
  return true;
}

// The element numbers 1 to n in the key's stable order: pairs of value and number sorted
// together (the number breaking ties), which keeps the comparisons on contiguous memory.
template <class T>
bool _Order(const champvar& key, bool ascending, std::vector<sLONG>& order) {
  std::vector<T> values;
  if (!_Load(key, values)) return false;
  std::vector<std::pair<T, sLONG>> pairs(values.size());
  for (size_t i = 0; i < values.size(); ++i) pairs[i] = {values[i], sLONG(i) + 1};
  if (ascending) {
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
      return a.first < b.first || (!(b.first < a.first) && a.second < b.second);
    });
  } else {
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
      return b.first < a.first || (!(a.first < b.first) && a.second < b.second);
    });
  }
  order.resize(pairs.size());
  for (size_t i = 0; i < pairs.size(); ++i) order[i] = pairs[i].second;
  return true;
}

// Element e of the array becomes its element order[e - 1], for e from 1 to the order's size.
void _Reorder(const champvar& array, const std::vector<sLONG>& order) {
  char** block = array.GetBlock();
  const sLONG n = sLONG(order.size());
  const uint8_t kind = array.GetKind();
  if (!IsArrayKind(kind) || !block || array.GetCount() < n || n < 2) return;
  if (kind == kCV_ArrayBoolean) {
    std::vector<bool> bits(size_t(n) + 1);
    for (sLONG e = 1; e <= n; ++e) bits[size_t(e)] = GetBit(*block, e);
    for (sLONG e = 1; e <= n; ++e) SetBit(*block, e, bits[size_t(order[size_t(e - 1)])]);
    return;
  }
  const sLONG size = ArrayElementSize(kind, block);
  if (size <= 0 || GetHandleSize(block) < ArrayHeaderSize(kind) + (sLONG8(n) + 1) * size) return;
  std::vector<uint8_t> copy(size_t(n) * size_t(size));
  uint8_t* first = ArrayElementPtr(block, kind, size, 1);
  std::memcpy(copy.data(), first, copy.size());
  for (sLONG e = 0; e < n; ++e)
    std::memcpy(first + size_t(e) * size_t(size), copy.data() + size_t(order[size_t(e)] - 1) * size_t(size),
                size_t(size));
}

}  // namespace

bool SortNumberArrayInPlace(champvar& array, bool ascending) {
  switch (array.GetKind()) {
    case kCV_ArrayShort: return _SortInPlace<sWORD>(array, ascending);
    case kCV_ArrayLong:
    case kCV_ArrayTime:
      return _SortInPlace<sLONG>(array, ascending);
    case kCV_ArrayLong8: return _SortInPlace<sLONG8>(array, ascending);
    case kCV_ArrayReal: return _SortInPlace<Real>(array, ascending);
    default: return false;
  }
}

bool SortArraysByNumberKey(const std::vector<champvar>& arrays, size_t key, bool ascending) {
  if (key >= arrays.size()) return false;
  std::vector<sLONG> order;
  bool ok = false;
  switch (arrays[key].GetKind()) {
    case kCV_ArrayShort: ok = _Order<sWORD>(arrays[key], ascending, order); break;
    case kCV_ArrayLong:
    case kCV_ArrayTime:
      ok = _Order<sLONG>(arrays[key], ascending, order);
      break;
    case kCV_ArrayLong8: ok = _Order<sLONG8>(arrays[key], ascending, order); break;
    case kCV_ArrayReal: ok = _Order<Real>(arrays[key], ascending, order); break;
    default: return false;
  }
  if (!ok) return false;
  for (const champvar& array : arrays) _Reorder(array, order);
  return true;
}

}  // namespace q7
