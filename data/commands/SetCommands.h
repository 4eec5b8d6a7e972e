// The commands that create, combine, test, use, save and load sets and named selections,
// through the operations by name (data/process/SetsByName, SelectionsByName), which send
// plain names to the server on a remote client.
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

void do_createset(runtimeq7Link* link);
void do_deleteset(runtimeq7Link* link);
void do_useset(runtimeq7Link* link);
void do_addtoset(runtimeq7Link* link);
void do_melangeset(runtimeq7Link* link);
void do_createemptyset(runtimeq7Link* link);
void do_saveset(runtimeq7Link* link);
void do_loadset(runtimeq7Link* link);
void do_cardinal(runtimeq7Link* link);
void do_isdedans(runtimeq7Link* link);
void do_copyset(runtimeq7Link* link);
void do_copysel(runtimeq7Link* link);
void do_usesel(runtimeq7Link* link);
void do_killsel(runtimeq7Link* link);
void do_cutsel(runtimeq7Link* link);
void do_reducesel(runtimeq7Link* link);

}  // namespace q7
