// Length-prefixed strings in the legacy Mac Roman code page, as older resources keep names.
#pragma once

#include <string>

#include "platform/bedrock/text/VString.h"

namespace q7 {

// The string of count bytes (no length byte) in Mac Roman.
vkit::VString MacRomanToVString(const uint8_t* bytes, size_t count);
// At most maxChars Mac Roman bytes of the text (characters it lacks become '?').
std::string VStringToMacRoman(const vkit::VString& text, size_t maxChars);

}  // namespace q7
