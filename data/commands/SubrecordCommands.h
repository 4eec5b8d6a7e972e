// The subrecord commands that do not need a subtable context: the key of a subtable field's
// value. (The others act on a subtable's subselection and wait for subtable contexts.)
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

void do_GetSubtableKey(runtimeq7Link* link);

}  // namespace q7
