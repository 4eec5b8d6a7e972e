// What the data command handlers share: the calling process's base context, and the
// optional table with a formula argument after it.
#pragma once

#include "language/code/tokens/TokenFormula.h"
#include "language/engine/context/RuntimeLink.h"

namespace q7 {

class VDBBaseContext;
class VDBTableContext;

// The base context of the call's process, or none.
VDBBaseContext* BaseContextOf(const runtimeq7Link* link);

// The optional table argument (else the default table) and the formula argument after it:
// the table's context, or none (no table, no base context); outFormula is a new formula the
// caller disposes of, or null when none is given (compiled code gives none either).
VDBTableContext* ReadTableAndFormula(runtimeq7Link* link, FormulaHandle& outFormula);

}  // namespace q7
