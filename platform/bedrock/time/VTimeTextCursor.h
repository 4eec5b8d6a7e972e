// A cursor over the UTF-16 units of a time or duration text, for the parsers of the
// time classes: fixed-width digit fields, single expected characters, and the end.
#pragma once

#include <string_view>

#include "platform/bedrock/kernel/VTypes.h"

namespace vkit {

class VTimeTextCursor {
 public:
  explicit VTimeTextCursor(std::u16string_view text) : fText(text) {}

  bool AtEnd() const { return fPos >= fText.size(); }
  UniChar Peek() const { return AtEnd() ? UniChar(0) : fText[fPos]; }
  size_t GetPos() const { return fPos; }
  size_t Remaining() const { return fText.size() - fPos; }

  // Takes c (or, when given, alt) and answers true; leaves the cursor when it is not there.
  bool Take(UniChar c, UniChar alt = 0) {
    if (AtEnd() || (fText[fPos] != c && (alt == 0 || fText[fPos] != alt))) return false;
    ++fPos;
    return true;
  }
  // Exactly count ASCII digits.
  bool Digits(int count, sLONG8& out) {
    if (Remaining() < size_t(count)) return false;
    sLONG8 v = 0;
    for (int i = 0; i < count; ++i) {
      UniChar c = fText[fPos + size_t(i)];
      if (c < u'0' || c > u'9') return false;
      v = v * 10 + (c - u'0');
    }
    fPos += size_t(count);
    out = v;
    return true;
  }
  // One to maxCount ASCII digits; answers how many were read (0 when none).
  int DigitRun(int maxCount, sLONG8& out) {
    sLONG8 v = 0;
    int n = 0;
    while (!AtEnd() && fText[fPos] >= u'0' && fText[fPos] <= u'9') {
      if (n == maxCount) return 0;  // too long to be a field of ours
      v = v * 10 + (fText[fPos] - u'0');
      ++fPos;
      ++n;
    }
    out = v;
    return n;
  }
  // A fraction after the decimal point: at least one digit, any number of them; the
  // first three give the milliseconds (later ones are dropped, truncating).
  bool Fraction(sLONG& outMs) {
    sLONG ms = 0;
    int n = 0;
    while (!AtEnd() && fText[fPos] >= u'0' && fText[fPos] <= u'9') {
      if (n < 3) ms = ms * 10 + (fText[fPos] - u'0');
      ++fPos;
      ++n;
    }
    if (n == 0) return false;
    for (int i = n; i < 3; ++i) ms *= 10;
    outMs = ms;
    return true;
  }
  // A case-insensitive ASCII word.
  bool TakeWordNoCase(std::string_view word) {
    if (Remaining() < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
      UniChar c = fText[fPos + i];
      if (c >= u'A' && c <= u'Z') c = UniChar(c + 32);
      char w = word[i];
      if (w >= 'A' && w <= 'Z') w = char(w + 32);
      if (c != UniChar(uint8_t(w))) return false;
    }
    fPos += word.size();
    return true;
  }
  void SkipSpaces() {
    while (!AtEnd() && (fText[fPos] == u' ' || fText[fPos] == u'\t')) ++fPos;
  }

 private:
  std::u16string_view fText;
  size_t fPos = 0;
};

}  // namespace vkit
