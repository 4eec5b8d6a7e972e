// Comparison and search of texts where only A to Z fold to a to z (protocol keywords,
// header names), and Base64 on legacy byte blocks.
#pragma once

#include "platform/bedrock/text/VString.h"

namespace q7 {

// Both present, same length, equal after folding; an empty first text is never equal.
bool EqualASCIIString(const vkit::VString& a, const vkit::VString& b);
bool EqualASCIIString(const vkit::VString& a, const char* b);
bool EqualASCIIString(const vkit::UniChar* a, const char* b);
// The 1-based position of the first folded occurrence; 1 for an empty pattern; 0 when
// absent or longer than the text. Knuth-Morris-Pratt.
vkit::sLONG FindASCIIString(const vkit::VString& text, const vkit::VString& pattern);
vkit::sLONG FindASCIIString(const vkit::VString& text, const char* pattern);
vkit::sLONG FindASCIIString(const vkit::UniChar* text, const char* pattern);
vkit::sLONG _FindASCIIUniCString(const vkit::UniChar* text, vkit::sLONG textLength, const vkit::UniChar* pattern,
                                 vkit::sLONG patternLength, bool exactCase);

// Base64 of a block's bytes as a new block (runtime/MacHandles; one line, no breaks),
// which the caller owns. A null or empty block gives a new empty block; null when the
// coder fails or the block cannot be made. The input is left unchanged.
char** Base64Encode(char** block, bool unused = false);
// The bytes of a block's Base64 text (white space skipped), the same way.
char** Base64Decode(char** block);

// An item of a localized string list, or the fallback (when given) if there is none.
void GetApplicationResourceString(short list, short item, vkit::VString& outText, const char* fallback);

}  // namespace q7
