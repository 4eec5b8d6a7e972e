// Running one built-in command call: the record goes to the language context of its frame
// (or the context it names), which dispatches it through its jump table and examines the
// error stack after the handler.
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

// The context's result: 0, or the error the examination of the error stack left.
// A record without frame or context runs nothing and gives 33.
sWORD runtimeq7(runtimeq7Link& link);

}  // namespace q7
