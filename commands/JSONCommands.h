// The JSON commands: new objects and collections.
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

void do_OBNew(runtimeq7Link* link);
void do_NewJSONArray(runtimeq7Link* link);

}  // namespace q7
