// The sort commands (by fields, by formulas) and the statistics commands (sum, average,
// minimum, maximum over a field's selection or an array; standard deviation, variance
// and sum of squares).
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

class VSortLines;

// The criteria of an order command from argument n: fields or formulas (one of a single
// field is a field criterion), each optionally followed by ">" or "<"; a last "*" sets
// star. 48 (reported) for an order symbol without criterion or any other symbol.
bool ReadSortCriteria(runtimeq7Link* link, sLONG n, VSortLines& lines, bool& star);

void do_tri(runtimeq7Link* link);
void do_triparformule(runtimeq7Link* link);
void do_sommoy(runtimeq7Link* link);
void do_stati(runtimeq7Link* link);

}  // namespace q7
