// Token names: the names that tokenized code carries, a length byte followed by at most
// 255 bytes of UTF-8 (the token character set of this system).
#pragma once

#include "language/values/cell/ChampVar.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

void TokenNameToVString(const uint8_t* tokenName, vkit::VString& out);
// Writes at most size - 1 bytes (size at most 256), cut at a character boundary; false
// when the text had to be cut.
bool VStringToTokenName(const vkit::VString& text, uint8_t* tokenName, sLONG size = 256);
inline bool SameTokenName(const uint8_t* a, const uint8_t* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

}  // namespace q7
