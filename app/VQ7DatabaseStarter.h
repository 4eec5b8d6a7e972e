// What the program runs once its command line is read: the layer that opens databases
// installs it (the shell itself cannot reach that layer). Given the command-line values,
// it answers the program's exit status.
#pragma once

#include <functional>

#include "platform/bedrock/json/VJSONObject.h"

namespace q7 {

using DatabaseStarter = std::function<int(const vkit::VJSONObject* commandLineValues)>;

void SetDatabaseStarter(DatabaseStarter starter);
const DatabaseStarter& GetDatabaseStarter();

}  // namespace q7
