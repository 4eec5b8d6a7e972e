// Sending variables over the process's channel and receiving them (ChannelRecord).
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

void do_envvar(runtimeq7Link* link);
void do_recvar(runtimeq7Link* link);

}  // namespace q7
