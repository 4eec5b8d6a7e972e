// The commands that move values between a table's selection and arrays, give the distinct
// values of a field, select records in index order, and turn a selection into JSON text
// and back. The table contexts do the work; the handlers read and check the arguments.
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

void do_arrtosel(runtimeq7Link* link);
void do_seltoarray(runtimeq7Link* link);
void do_builddistinct(runtimeq7Link* link);
void do_scanindex(runtimeq7Link* link);
void do_checkindex(runtimeq7Link* link);
void do_SelectionToJSON(runtimeq7Link* link);
void do_JSONToSelection(runtimeq7Link* link);

}  // namespace q7
