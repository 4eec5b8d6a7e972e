// The database a built application carries, asked first at start-up: the database kept
// outside the package, a built client's server, or the merged structure
// "Database/<executable>.Q7C" with its data file found through a fixed chain: a data file
// given at launch, the data path mapping, the path the structure records, the provisioned
// default data file, a file of the recorded name beside the structure, the structure's
// own name with the data extension. Nothing is asked or reported.
#pragma once

#include "database/startup/BuiltApplication.h"
#include "database/startup/StartupChoice.h"

namespace q7 {

// True when the application carries a database (or a server); params are then filled.
bool GetEngineDataBase(const VQ7BuiltApplication& app, const SystemStartupSources& sources,
                       VDatabaseStartupParameters& params, bool optionKey = false);

}  // namespace q7
