// What the command files share about a call: the text mode of its database and the
// operator tokens (*, <, >) written as arguments.
#pragma once

#include "language/code/tokens/TokenKinds.h"
#include "language/engine/arguments/ArgumentAccess.h"

namespace q7 {

// The calling database runs the language in Unicode mode.
bool IsUnicodeMode(runtimeq7Link* link);
// The operator code of argument n when it is an operator token (kOpTimes for "*", kOpLess,
// kOpGreater), else -1.
int OperatorArgument(runtimeq7Link* link, sLONG n);
inline bool IsStarArgument(runtimeq7Link* link, sLONG n) { return OperatorArgument(link, n) == kOpTimes; }

}  // namespace q7
