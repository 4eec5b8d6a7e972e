// The running sort over one request: compares elements under the request's keys and
// merge-sorts the order block, then moves every array's elements into the new order.
#pragma once

#include <vector>

#include "language/values/algorithms/ArraySort.h"

namespace q7 {

class QSortMultiArray {
 public:
  explicit QSortMultiArray(sortarraysLink& link) : fLink(link) {}
  virtual ~QSortMultiArray();
  QSortMultiArray(const QSortMultiArray&) = delete;
  QSortMultiArray& operator=(const QSortMultiArray&) = delete;

  // 0 or the legacy memory error.
  int Sort();

 private:
  // <0 a first, >0 b first, 0 equal under every key.
  int _Compare(sLONG a, sLONG b) const;
  int _CompareKey(const champvar& array, sLONG a, sLONG b) const;
  void _MergeSort(sLONG lo, sLONG hi);
  // The same for one key of integers, read without the general comparison; false when
  // the key is of another kind.
  bool _MergeSortIntegers(sLONG n);
  int _Reorder();
  champvar _ArrayAt(sLONG i) const;

  sortarraysLink& fLink;
  sLONG* fOrder = nullptr;
  std::vector<sLONG> fMerge;
};

}  // namespace q7
