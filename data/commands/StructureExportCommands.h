// The structure definition exported as XML text (tables, relations and indexes; tables
// whose names are in parentheses left out with their indexes), and imported back.
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

void do_ExportStructure(runtimeq7Link* link);
void do_ImportStructure(runtimeq7Link* link);

}  // namespace q7
