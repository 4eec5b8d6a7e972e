// Formulas of the older token layout: the same header and kinds, fixed slots for names
// and field paths, and Mac Roman token strings.
#pragma once

#include "language/code/tokens/TokenFormula.h"

namespace q7 {

// A new formula in the current layout with UTF-8 token strings, made from the tokens
// that could be read (the walk ends at an unknown kind or at the end); null when memory
// is short. The old formula is not changed.
FormulaHandle ConvertFormulaFrom55(FormulaHandle oldFormula);

}  // namespace q7
