// Conversions between UTF-16 texts and the Mac code-page bytes of legacy texts, as the
// value cell needs them. Texts are Mac Roman (a single-byte code page, so every byte is a
// whole character).
#pragma once

#include <string>

#include "language/values/cell/ChampVar.h"
#include "platform/bedrock/text/VString.h"

namespace q7::legacytext {

// The largest legacy text.
constexpr sLONG kMaxLegacyTextBytes = 32000;

bool BytesToString(const void* bytes, sLONG count, vkit::VString& out);
bool StringToBytes(const vkit::VString& text, std::string& out);
// A Pascal string of at most size - 1 bytes (size at most 256); true when nothing was cut.
bool StringToPString(const vkit::VString& text, uint8_t* pascalText, sLONG size);
// A new block holding at most 32000 bytes of whole characters; null on failure.
char** StringToTextHandle(const vkit::VString& text);
// The length of the longest run of whole characters within count bytes.
inline sLONG TruncateToWholeChars(const uint8_t*, sLONG count) { return count; }

}  // namespace q7::legacytext
