#include "language/values/variables/TokenNames.h"

#include <string>

namespace q7 {

void TokenNameToVString(const uint8_t* tokenName, vkit::VString& out) {
  out.Clear();
  if (!tokenName || tokenName[0] == 0) return;
  out.FromUTF8(std::string_view(reinterpret_cast<const char*>(tokenName + 1), tokenName[0]));
}

bool VStringToTokenName(const vkit::VString& text, uint8_t* tokenName, sLONG size) {
  if (size < 1) return false;
  sLONG room = std::min<sLONG>(size, 256) - 1;
  std::string utf8 = text.ToUTF8();
  sLONG n = sLONG(utf8.size());
  bool whole = n <= room;
  if (!whole) {
    n = room;
    while (n > 0 && (uint8_t(utf8[size_t(n)]) & 0xC0) == 0x80) --n;  // never split a character
  }
  tokenName[0] = uint8_t(n);
  std::memcpy(tokenName + 1, utf8.data(), size_t(n));
  return whole;
}

}  // namespace q7
