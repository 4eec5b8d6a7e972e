// The start-up parameters of the program's command line: its "structure" value names a
// structure file, or a database shortcut file (".q7link") whose parameters are used as
// they stand (they may ask for a new structure and data file); its "data" value names the
// data file of a structure file. Relative paths are taken from the current folder.
#pragma once

#include "database/startup/VDatabaseStartupParameters.h"
#include "platform/bedrock/json/VJSONObject.h"

namespace q7 {

// The parameters (a new reference), or null with outProblem saying why.
VDatabaseStartupParameters* CreateStartupParametersFromCommandLine(const vkit::VJSONObject* values,
                                                                  vkit::VString& outProblem);

}  // namespace q7
