// The commonest sort, one array of numbers sorted by itself, done directly on the
// elements instead of through the index permutation of the general multi-array sort.
// The order is the general sort's: numeric, stable (which only shows for reals, where
// 0 and -0 compare equal).
#pragma once

#include "language/values/cell/ChampVar.h"

namespace q7 {

// False, with the array unchanged, when the array is not of a kind handled here (16-bit,
// 32-bit and 64-bit integers, times, reals without NaN): the general sort then runs.
bool SortNumberArrayInPlace(champvar& array, bool ascending);

}  // namespace q7
