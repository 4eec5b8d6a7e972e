// The commonest sorts, by one key array of numbers, done directly: one array sorted by
// itself has its elements sorted in place; a key with companion arrays is sorted as an
// index permutation of plain numbers, then every array is reordered once. The order is
// the general multi-array sort's: numeric and stable.
#pragma once

#include <vector>

#include "language/values/cell/ChampVar.h"

namespace q7 {

// Both answer false, with the arrays unchanged, when the key is not of a kind handled
// here (16-bit, 32-bit and 64-bit integers, times, reals without NaN): the general sort
// then runs.
bool SortNumberArrayInPlace(champvar& array, bool ascending);
// arrays: cells sharing the arrays' storage; key: the position of the key among them.
// Arrays with fewer elements than the key are left as they are.
bool SortArraysByNumberKey(const std::vector<champvar>& arrays, size_t key, bool ascending);

}  // namespace q7
