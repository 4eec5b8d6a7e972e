// Legacy (Mac code-page) texts to and from toolbox strings: plain byte runs, legacy text
// blocks (at most 32000 bytes) and Pascal strings. Conversions that name no converter use
// the default one (LegacyScript.h).
#pragma once

#include <string>

#include "language/values/text/VUniToMacConverter.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

// Largest legacy text block.
constexpr vkit::sLONG kMaxLegacyTextSize = 32000;

// The bytes as UTF-16 in outString (one unit per character); true when all were
// converted. Without a converter, or when no room can be had, the string is emptied and
// the result is false.
bool MacStringToVString(const void* bytes, vkit::sLONG length, vkit::VString& outString,
                        const VUniToMacConverter* converter);
bool MacStringToVString(const void* bytes, vkit::sLONG length, vkit::VString& outString);

// The string as a legacy text block of at most 32000 bytes, cut at a character boundary.
// An empty string, or one whose conversion gives no byte, gives no block (an empty
// outBlock). Results: 0, or -3 when no block can be made (or there is no converter).
// The relocatable-block forms come with the block allocator.
vkit::sLONG VStringToQ7TextHandle(const vkit::VString& text, std::string& outBlock);

// The string as a Pascal string of at most size - 1 bytes (size at most 256). outCut, when
// given, tells whether the text had to be cut. Always 0.
vkit::sLONG VStringToMacPString(const vkit::VString& text, unsigned char* outPString, vkit::sLONG size,
                                bool* outCut = nullptr);
// The Pascal string as a toolbox string (the default converter).
vkit::VString MacPStringToVString(const unsigned char* pstring);

}  // namespace q7
