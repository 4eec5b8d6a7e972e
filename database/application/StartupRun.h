// What the program runs once its command line is read: the application database the
// command line names opened, then closed again (the program has no main loop yet). The
// program's exit status: 0 opened and closed, 1 nothing opened (the errors are printed on
// the standard error), 3 a restart with other start-up parameters was asked (printed).
#pragma once

#include "platform/bedrock/json/VJSONObject.h"

namespace q7 {

int RunStartupDatabase(const vkit::VJSONObject* commandLineValues);
// Installs RunStartupDatabase as the application's database starter.
void InstallDatabaseStarter();

}  // namespace q7
