// One parsed token and the span of the line's normalised text it came from: the token's
// source slice is [start, end); trimmed end drops the slice's trailing spaces (at least
// start + 1). Tokens are kept by value in the parser's reusable array.
#pragma once

#include <cstdint>

#include "language/code/tokens/TokenFormula.h"

namespace q7 {

struct CToken {
  int32_t fStart;
  int32_t fEnd;
  int32_t fTrimmedEnd;
  champoper fToken;
};

}  // namespace q7
