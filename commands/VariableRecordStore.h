// A variable record read from a document or a channel, stored into an argument's variable.
#pragma once

#include "commands/VariableDocument.h"
#include "language/engine/context/RuntimeLink.h"

namespace q7 {

// Stores the record's value into argument n through its data source; a data-source error
// is reported as a language error, whose answer is returned (true: go on).
bool StoreVariableRecord(runtimeq7Link* link, sLONG n, const VariableRecord& record);

}  // namespace q7
