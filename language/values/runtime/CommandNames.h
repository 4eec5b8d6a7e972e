// The names of the language's built-in commands, as the value layer needs them: array
// kinds are named by the command that declares them, and the Boolean words are the names
// of the commands that return true and false. The catalogue lives in the language engine,
// above this library, so the engine installs the source of names when its catalogue is
// initialised; until then every name is empty.
#pragma once

#include "platform/bedrock/text/VString.h"

namespace q7 {

using CommandNameSource = void (*)(vkit::sLONG command, vkit::VString& outName);
void SetCommandNameSource(CommandNameSource source);
// The command's name from the installed source (empty when none is installed).
void GetLanguageCommandName(vkit::sLONG command, vkit::VString& outName);

// The commands whose names are the Boolean words.
constexpr vkit::sLONG kCommandTrue = 214;
constexpr vkit::sLONG kCommandFalse = 215;

}  // namespace q7
