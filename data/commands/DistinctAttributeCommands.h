// The commands that read what the object fields of a selection hold: the distinct
// attribute paths of a field, and the distinct values at one path.
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

void do_DistinctAttributePaths(runtimeq7Link* link);
void do_DistinctAttributeValues(runtimeq7Link* link);

}  // namespace q7
