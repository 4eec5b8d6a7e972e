// Parsing for the commands: the validation mode of their arguments, and the first parse
// error raised as -9935 with its line and column.
#pragma once

#include "language/engine/context/RuntimeLink.h"
#include "xml/dom/DOMParseCore.h"

namespace q7 {

XDoc ParseDOMForCommand(runtimeq7Link* link, DOMParseInput& input, XMLParseReport& report);

// The mode of the validation argument (2) and the DTD or schema argument (3).
EXMLValidation GetValidationMode(runtimeq7Link* link, bool fromFile, vkit::VString& outExplicit);

}  // namespace q7
