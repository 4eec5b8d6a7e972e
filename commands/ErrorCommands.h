// The error handling commands: the error method, the errors of the last error, thrown
// errors (at once or deferred) and assertions.
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

void do_OnErrorCall(runtimeq7Link* link);
void do_GetOnErrorCall(runtimeq7Link* link);
void do_GetLastError(runtimeq7Link* link);
void do_Assert(runtimeq7Link* link);
void do_Asserted(runtimeq7Link* link);
void do_GetAssertEnabled(runtimeq7Link* link);
void do_SetAssertEnabled(runtimeq7Link* link);
void do_ThrowError(runtimeq7Link* link);

}  // namespace q7
