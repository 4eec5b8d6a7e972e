// Legacy (Mac code-page) texts to and from toolbox strings: plain byte runs, legacy text
// blocks (at most 32000 bytes) and Pascal strings. Conversions that name no converter use
// the default one (LegacyScript.h).
#pragma once

#include <string>

#include "language/values/text/VUniToMacConverter.h"
#include "platform/bedrock/text/VInlineString.h"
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

// The string as a new legacy text block (runtime/MacHandles) of at most 32000 bytes, cut
// at a character boundary. An empty string, or one whose conversion gives no byte, gives
// no block. Results: 0, or -3 when no block can be made (or there is no converter), with
// *outBlock null. The inline-string form reads the text of a Unicode text cell.
vkit::sLONG VStringToQ7TextHandle(const vkit::VString& text, char*** outBlock);
vkit::sLONG VStringToQ7TextHandle(const vkit::VInlineString& text, char*** outBlock);
// The same into an existing block, which is resized to the bytes produced (0 for an empty
// string); the conversion leaves the block's last byte unused, so that at most 31999
// bytes come out. -3 for a missing block or when it cannot be resized.
vkit::sLONG VStringToQ7TextHandle(const vkit::VString& text, char** block);
vkit::sLONG VStringToQ7TextHandleUnbounded(const vkit::VString& text, char** block);

// The string as a Pascal string of at most size - 1 bytes (size at most 256), never
// ending inside a character. outCut, when given, tells whether the text had to be cut.
// Always 0. The inline form reads the text of a Unicode text cell (none without buffer).
vkit::sLONG VStringToMacPString(const vkit::VString& text, unsigned char* outPString, vkit::sLONG size,
                                bool* outCut = nullptr);
vkit::sLONG VStringToMacPString(const vkit::VInlineString& text, unsigned char* outPString, vkit::sLONG size,
                                bool* outCut = nullptr);
// The Pascal string as a toolbox string (the default converter).
vkit::VString MacPStringToVString(const unsigned char* pstring);

// The length of the longest leading run of whole characters of a legacy text that fits
// in max bytes: the whole length when it fits, else max, except in a double-byte script,
// where a two-byte character that would straddle max is left out.
vkit::sLONG WholeCharsLength(const void* bytes, vkit::sLONG length, vkit::sLONG max);

}  // namespace q7
