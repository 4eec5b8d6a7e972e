// Localized texts for the legacy layer (the runtime's `gs` family).
#pragma once

#include "platform/bedrock/text/VString.h"

namespace q7 {

// The given item of a localized string list, through the application's localization
// manager; the text is left unchanged when there is none.
void gs(vkit::VString& outText, int list, int item);
// The localized text of a key; when the key is not found and fallback is not null, the
// fallback text (else an empty text).
vkit::VString gs(const char* key, const char* fallback);
// The first form as a Pascal string (length byte, then at most 255 bytes of legacy text
// in the default code page); an empty string when there is no localization manager.
void gs(unsigned char* pascalText, short list, short item);

}  // namespace q7
