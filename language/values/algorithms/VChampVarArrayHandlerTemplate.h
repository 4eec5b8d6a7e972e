// The search of one element family (ArrayAccessors.h): sequential equality, or lower
// bound and equal range under the family's order when the array is said to be sorted.
#pragma once

#include "language/values/algorithms/ArrayAccessors.h"
#include "language/values/algorithms/VChampVarArrayHandler.h"

namespace q7 {

template <class Accessor>
class VChampVarArrayHandlerTemplate final : public VChampVarArrayHandler {
 public:
  VChampVarArrayHandlerTemplate(bool sorted, bool ascending, sLONG count, const uint8_t* element0,
                                ILanguageContext* context, const vkit::VCollator* collator)
      : VChampVarArrayHandler(sorted, ascending, count, element0, context), fEnv{context, collator} {}

  bool FindInArray(const champvar& key, sLONG start, sLONG& foundIndex, sLONG* count) override {
    const typename Accessor::Elem k = Accessor::Key(key);
    if (Accessor::kOrdered && fSorted) return _Binary(k, start, foundIndex, count);
    return _Sequential(k, start, foundIndex, count);
  }

 private:
  typename Accessor::Elem _At(sLONG i) const { return Accessor::Read(fElements + size_t(i) * Accessor::kSize); }

  // Whether element i comes before the key in the array's direction.
  bool _Before(sLONG i, const typename Accessor::Elem& k) const {
    return fAscending ? Accessor::Less(fEnv, _At(i), k) : Accessor::Less(fEnv, k, _At(i));
  }
  bool _After(sLONG i, const typename Accessor::Elem& k) const {
    return fAscending ? Accessor::Less(fEnv, k, _At(i)) : Accessor::Less(fEnv, _At(i), k);
  }

  bool _Sequential(const typename Accessor::Elem& k, sLONG start, sLONG& foundIndex, sLONG* count) const {
    foundIndex = -1;
    for (sLONG i = start; i <= fCount; ++i) {
      if (!Accessor::Equal(fEnv, _At(i), k)) continue;
      if (foundIndex < 0) {
        foundIndex = i;
        if (!count) break;
      }
      if (count) ++*count;
    }
    return foundIndex >= 0;
  }

  bool _Binary(const typename Accessor::Elem& k, sLONG start, sLONG& foundIndex, sLONG* count) const {
    sLONG lo = start, hi = fCount + 1;  // lower bound in [start, n + 1]
    while (lo < hi) {
      sLONG mid = lo + (hi - lo) / 2;
      if (_Before(mid, k)) lo = mid + 1;
      else hi = mid;
    }
    foundIndex = lo;
    const bool found = lo <= fCount && Accessor::Equal(fEnv, _At(lo), k);
    if (count && found) {
      sLONG up = lo, end = fCount + 1;  // upper bound
      while (up < end) {
        sLONG mid = up + (end - up) / 2;
        if (!_After(mid, k)) up = mid + 1;
        else end = mid;
      }
      *count = up - lo;
    }
    return found;
  }

  ArrayAccessorEnv fEnv;
};

}  // namespace q7
