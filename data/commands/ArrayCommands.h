// The commands that turn arrays into sets and selections and back, and copy between a
// table's user set (the records a list highlights) and named sets.
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

void do_SelFromArray(runtimeq7Link* link);
void do_SetFromArray(runtimeq7Link* link);
void do_SetToArrayBoolean(runtimeq7Link* link);
void do_SelToArrayLongint(runtimeq7Link* link);
void do_HighlightRecords(runtimeq7Link* link);
void do_CopyUserSet(runtimeq7Link* link);

}  // namespace q7
