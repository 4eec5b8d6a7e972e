#include "platform/bedrock/text/VUTF16Converter.h"

#include "platform/bedrock/text/VString.h"

namespace vkit {

namespace {

bool IsHigh(UniChar c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(UniChar c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Replaces unpaired surrogates by U+FFFD; true when there were none.
bool RepairSurrogates(std::u16string& s) {
  bool valid = true;
  for (size_t i = 0; i < s.size(); ++i) {
    if (IsHigh(s[i]) && i + 1 < s.size() && IsLow(s[i + 1])) {
      ++i;
    } else if (IsHigh(s[i]) || IsLow(s[i])) {
      s[i] = 0xFFFD;
      valid = false;
    }
  }
  return valid;
}

}  // namespace

VError VUTF16Converter::ToUnicode(const void* bytes, VSize size, VString& out) const {
  const auto* p = static_cast<const uint8_t*>(bytes);
  std::u16string& s = out.StdForModify();
  s.resize(size / 2);
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = fBigEndian ? UniChar((p[2 * i] << 8) | p[2 * i + 1]) : UniChar(p[2 * i] | (p[2 * i + 1] << 8));
  bool valid = RepairSurrogates(s);
  if (size % 2) {
    s.push_back(0xFFFD);
    valid = false;
  }
  return valid ? VE_OK : VE_STRING_CONVERSION;
}

VError VUTF16Converter::FromUnicode(const UniChar* text, VIndex length, std::string& out) const {
  std::u16string s(text, size_t(length > 0 ? length : 0));
  bool valid = RepairSurrogates(s);
  out.resize(s.size() * 2);
  for (size_t i = 0; i < s.size(); ++i) {
    uint8_t hi = uint8_t(s[i] >> 8), lo = uint8_t(s[i] & 0xFF);
    out[2 * i] = char(fBigEndian ? hi : lo);
    out[2 * i + 1] = char(fBigEndian ? lo : hi);
  }
  return valid ? VE_OK : VE_STRING_CONVERSION;
}

}  // namespace vkit
