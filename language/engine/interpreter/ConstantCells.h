// The value of a constant token that is not a text: reals, dates, times and integers, as
// both the walker and the compiled lines read them.
#pragma once

#include "language/code/tokens/TokenFormula.h"
#include "language/values/cell/ChampVar.h"

namespace q7 {

// Fills out (its kind and value; the flag is left alone) and returns true for a real,
// date, time, 32-bit or 64-bit integer constant; false for any other subtype.
bool ScalarConstantToCell(const champoper* token, champvar& out);

}  // namespace q7
