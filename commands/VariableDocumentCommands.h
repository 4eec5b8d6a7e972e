// Saving variables into a variable document and loading them back (VariableDocument).
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

void do_ecrblock(runtimeq7Link* link);
void do_lisblock(runtimeq7Link* link);

}  // namespace q7
