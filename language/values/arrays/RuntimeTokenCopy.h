// Copies of runtime tokens (`champoper_runtime`): the operands the interpreter makes for
// command calls and pointer targets. The copy from a parsed token belongs to the token
// layer, which owns the parsed token's layout.
#pragma once

#include "language/values/arrays/VarDef.h"

namespace q7 {

// Copies kind and flag, then the payload by kind: 0 an operator byte; 13 a 16-bit
// parameter number; 3 table, field and path count n (16-bit each) and the n 16-bit path
// steps (a count that does not fit the record copies no steps); 9 the name cut to 31
// bytes, the element index, the scope and the owner identifier; 42 scope, both indexes,
// the owner identifier and the name. Other kinds keep only kind and flag. The rest of
// the destination is left as it was.
void CopyChampOper(const champoper_runtime* from, champoper_runtime* to);

}  // namespace q7
