// The language's Boolean words: the names of the built-in commands that return true and
// false (so they follow the language's localization), read from text and written as text.
#pragma once

#include "platform/bedrock/text/VString.h"

namespace q7 {

// True when the text equals the name of the command that returns true (toolbox text
// comparison). An empty name (no catalogue installed) matches no text.
bool EvalBool(const vkit::VString& text);
// Pascal-string form (legacy code page): stores 1 or 0.
void evalbool(const unsigned char* pascalText, short* outValue);
// The word for the value (any value other than 0 is true) as a Pascal string of at most
// 80 characters; pascalText holds at least 81 bytes.
void strbool(short value, unsigned char* pascalText);

}  // namespace q7
