// Regular-expression matching (ICU), with the compiled pattern kept per process.
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

void do_MatchRegex(runtimeq7Link* link);

}  // namespace q7
