// What the program opens at start-up: the built application's database first (its build
// settings read, its database outside the package prepared), else the command line's
// structure or the documents handed over at launch; then the guarded open, after which a
// built application records the data file it opened (data path mapping, "startup.q7link").
#pragma once

#include "database/startup/BuiltApplication.h"
#include "database/startup/VDatabaseStartupParameters.h"
#include "platform/bedrock/json/VJSONObject.h"

namespace q7 {

// The parameters to open (a new reference), or null with outProblem saying why: a build
// setting not allowed, or nothing to open.
VDatabaseStartupParameters* ReadSystemStartupParameters(VQ7BuiltApplication& app, const vkit::VJSONObject* values,
                                                        vkit::VString& outProblem);
// Records the data file a built application opened.
void TellDataFileOpened(VQ7BuiltApplication& app, const vkit::VFilePath& dataFile);

// Installs the start-up choice and the guarded open in the program's start.
void InstallStartupChoice();

}  // namespace q7
