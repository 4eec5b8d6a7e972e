// The process's query state, running triggers and default table: the query settings every
// query of the process inherits (limit, query and lock, destination), the trigger stack of
// its base context, the default table of its language context; and the query by text.
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

void do_NoDefaultTable(runtimeq7Link* link);          // 993
void do_currentdeffile(runtimeq7Link* link);          // 363
void do_SetQueryLimit(runtimeq7Link* link);           // 395
void do_GetQueryLimit(runtimeq7Link* link);           // 1156
void do_SetQueryAndLock(runtimeq7Link* link);         // 661
void do_SetQueryDestination(runtimeq7Link* link);     // 396
void do_GetQueryDestination(runtimeq7Link* link);     // 1155
void do_TriggerAction(runtimeq7Link* link);           // 369
void do_TriggerLevel(runtimeq7Link* link);            // 398
void do_TriggerAttributes(runtimeq7Link* link);       // 399
void do_QueryWithString(runtimeq7Link* link);         // 1102

}  // namespace q7
