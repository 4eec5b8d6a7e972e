#include "language/values/runtime/ProcessNumbers.h"

#include "app/processes/VQ7ProcessGlobals.h"

namespace q7 {

int processid() { return GetCurrentThreadProcessNumber(); }

}  // namespace q7
