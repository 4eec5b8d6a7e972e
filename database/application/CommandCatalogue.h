// The language's command catalogue of the program: the command libraries register their
// handlers by name, then the catalogue is read from a resources folder and binds them, so
// that database methods can call commands.
#pragma once

#include "platform/bedrock/text/VString.h"

namespace q7 {

// Registers the command libraries (core, XML, data) and reads "gram.q7syntax" and the
// smart constants from the folder (a POSIX path), then the language's constants; false when
// either cannot be read.
bool LoadCommandCatalogue(const vkit::VString& resourcesFolder);

// Registers the language's constants ("en.lproj/Q7Constants.xlf" of the folder) once for
// the program; false when the file cannot be read.
bool LoadLanguageConstants(const vkit::VString& resourcesFolder);

// The same from the application's resources folder; false, with an error line on the
// standard error, when it has none or the catalogue cannot be read.
bool LoadApplicationCommandCatalogue();

}  // namespace q7
