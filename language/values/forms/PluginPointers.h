// Language pointers in the form plug-ins exchange: a pointer cell (40) becomes a legacy
// pointer cell (23) holding one 42-byte record (none for a nil pointer), a pointer array
// (41) a legacy pointer array (20) of records, and a two-dimensional array of pointer
// rows has every row converted; and back. Conversions return 0 or -3 (memory); release
// frees the data the cell held before; changed tells whether the cell now holds a new
// representation.
#pragma once

#include "language/values/cell/ChampVar.h"

namespace q7 {

int ConvertVQ7PointerToPointeurrec(champvar& cv, bool release, bool* changed);
int TestConvertVQ7PointerToPointeurrec(const champvar& cv, bool* needs);
int ConvertPointeurrecToVQ7Pointer(champvar& cv, bool release, bool* changed);

}  // namespace q7
