// LOG EVENT: writes a message to one of the program's logs.
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

void do_logevent(runtimeq7Link* link);

}  // namespace q7
