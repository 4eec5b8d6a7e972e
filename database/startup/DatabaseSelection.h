// The user's choice of what to open: a server database (then a restart on it), and the
// commands that choose a structure and data file. Choices go into start-up parameters; a
// restart on them goes through the application's restart request.
#pragma once

#include "database/startup/BuiltApplication.h"
#include "database/startup/VDatabaseStartupParameters.h"

namespace q7 {

// Clears the file choices; true when the parameters still name a (server) database.
bool SelectDatabaseAndDataFile(VDatabaseStartupParameters& params);
// The same on empty parameters, restarting when they name a database: never, so the
// commands that call it end without effect.
bool SelectDatabaseAndDataFileAndRelaunch();
// The server the user chooses (asked again while its address does not resolve), written
// into params; a built client that is not read-only saves it for the next run. False when
// the choice was cancelled.
bool SelectDatabase_remote(const VQ7BuiltApplication& app, VDatabaseStartupParameters& params);
// Chooses a server and asks a restart on it; true when one was chosen.
bool SelectRemoteDatabaseAndRelaunch(const VQ7BuiltApplication& app);

}  // namespace q7
