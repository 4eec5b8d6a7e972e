// Copies of parsed tokens (`champoper`): token to token, and a parsed token to the
// runtime token (`champoper_runtime`) that command calls and pointer targets take as
// operands. The copy between runtime tokens is the value layer's (RuntimeTokenCopy.h).
#pragma once

#include "language/code/tokens/TokenFormula.h"
#include "language/values/arrays/RuntimeTokenCopy.h"

namespace q7 {

// Copies kind and flags, then the payload by kind, at the stored offsets: 0 the operator
// byte; 1 and 13 a 16-bit number; 2 subtype, format and the value as its subtype holds
// it (a constant's value is held in the token, so the copy owns its own); 3 table, field
// and path count n, then the n path steps (a count outside 0..127 copies no steps); 9,
// 11, 22, 26, 35 and 36 the name (length byte and bytes); 23, 27 and 39 a 16-bit number
// then the text. Every other kind copies nothing more. The rest of `to` is left as it was.
void CopyChampOper(const champoper* from, champoper* to);

// The runtime form of a parsed token. Kinds 0, 3 and 13 copy as above; a variable (9, 26,
// 35) becomes a variable pointer token (42) with the reference's scope and two element
// indexes, `owner` as owner identifier, and the token's name; every other kind keeps only
// kind and flags. The rest of `to` is left as it was.
void CopyChampOper(const champoper* from, champoper_runtime* to, const vardef& reference, unsigned int owner);

}  // namespace q7
