// The language's command catalogue of the program: the command libraries register their
// handlers by name, then the catalogue is read from a resources folder and binds them, so
// that database methods can call commands.
#pragma once

#include "platform/bedrock/text/VString.h"

namespace q7 {

// Registers the command libraries (core, XML, data) and reads "gram.q7syntax" and the
// smart constants from the folder (a POSIX path); false when the catalogue cannot be read.
bool LoadCommandCatalogue(const vkit::VString& resourcesFolder);

// The same from the application's resources folder; false, with an error line on the
// standard error, when it has none or the catalogue cannot be read.
bool LoadApplicationCommandCatalogue();

}  // namespace q7
