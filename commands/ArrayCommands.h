// The array commands: creating arrays of each element kind (one or two dimensions),
// their size, sorting one or several arrays together, copying, inserting and deleting
// elements, appending a value, and searching sequentially or in sorted order.
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

void do_genarray(runtimeq7Link* link);
void do_arraysize(runtimeq7Link* link);
void do_sortarrays(runtimeq7Link* link);
void do_multisortarrays(runtimeq7Link* link);
void do_copyarray(runtimeq7Link* link);
void do_insdelrows(runtimeq7Link* link);
void do_AppendToArray(runtimeq7Link* link);
void do_findinarray(runtimeq7Link* link);
void do_FindInSortedArray(runtimeq7Link* link);

}  // namespace q7
