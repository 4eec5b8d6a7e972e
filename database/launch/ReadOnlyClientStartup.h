// The start of a read-only built client: it tries the server the start-up parameters name
// and, when that fails, says so and, when the application allows it (or the option key is
// down), lets the user pick another server until one opens or the user gives up.
#pragma once

#include "database/application/VQ7Database_application_impl.h"
#include "database/startup/BuiltApplication.h"

namespace q7 {

// The opened database or none; outStop is set when the first process must end (the user
// quit, or nothing could be chosen).
vkit::VRefPtr<VQ7Database_application_impl> TryInitMergedClientDbApp(const VQ7BuiltApplication& app,
                                                                     VDatabaseStartupParameters& params, bool* outStop);

// The message of a failed connection: the text of the localized key (an English text of our
// own when no localization has it) with "{serverName}" and "{serverPath}" replaced; the
// latter is " (address)" when the address has a host, else left out.
vkit::VString ClientConnectionMessage(const char* key, const vkit::VString& serverName, const vkit::VString& address);

}  // namespace q7
