// Method text to token lines, the form the interpreter runs.
#pragma once

#include <set>
#include <string>

#include "language/code/tokens/VQ7Tokens.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7::methodrun {

// The token lines of a method text, one formula per line; null with a message giving the
// line number when a line cannot be read. methodNames: the project methods the text may
// call (names are resolved against them and the command catalogue).
vkit::VRefPtr<VQ7Tokens> ConvertMethodText(const vkit::VString& text, const std::set<std::string>& methodNames,
                                           std::string& outError);
// Whether the parser kept part of a line as text it could not read.
bool HasUnreadableToken(FormulaHandle line);

}  // namespace q7::methodrun
