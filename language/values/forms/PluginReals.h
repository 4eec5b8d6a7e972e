// Real arrays in the form plug-ins exchange: the storage block of a real array (14) with
// 10-byte extended elements in place of 8-byte reals, element 0 included. Each function
// makes a new block and leaves the old one to the caller; 0 or -108 (memory, the old
// block still in place).
#pragma once

#include "language/values/cell/ChampVar.h"

namespace q7 {

// A null block is left alone.
int ConvertArray8To10(char**& block);
int ConvertArray10To8(char**& block);
// A two-dimensional array's rows block whose row 0 is a real array: a new rows block
// with a copy of every row header, each row's storage converted; any other rows block is
// left alone. On failure nothing is replaced and what was made is freed.
int ConvertArray2D8To10(char**& rowsBlock);
int ConvertArray2D10To8(char**& rowsBlock);

}  // namespace q7
