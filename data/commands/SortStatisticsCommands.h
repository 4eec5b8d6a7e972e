// The sort commands (by fields, by formulas) and the statistics commands (sum, average,
// minimum, maximum over a field's selection or an array; standard deviation, variance
// and sum of squares).
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

void do_tri(runtimeq7Link* link);
void do_triparformule(runtimeq7Link* link);
void do_sommoy(runtimeq7Link* link);
void do_stati(runtimeq7Link* link);

}  // namespace q7
