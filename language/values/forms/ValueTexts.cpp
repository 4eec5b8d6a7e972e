#include "language/values/forms/ValueTexts.h"

#include <cmath>
#include <new>

namespace q7 {

bool EncodeAscii(const void* bytes, sLONG count, vkit::VString& out) {
  out.Clear();
  if (count <= 0 || !bytes) return true;
  try {
    vkit::VString text;
    static const char kDigits[] = "0123456789ABCDEF";
    const auto* b = static_cast<const uint8_t*>(bytes);
    for (sLONG i = 0; i < count; ++i) {
      if (i > 0) text.AppendUniChar(i % 16 == 0 ? vkit::UniChar(10) : vkit::UniChar(' '));
      text.AppendChar(kDigits[b[i] >> 4]).AppendChar(kDigits[b[i] & 15]);
    }
    out = text;
  } catch (const std::bad_alloc&) {
    out.Clear();
  }
  return true;
}

void EscapeControlChars(vkit::VString& text) {
  static const struct {
    vkit::UniChar fChar;
    const char* fEscape;
  } kEscapes[] = {{'\\', "\\\\"}, {10, "\\n"}, {13, "\\r"}, {9, "\\t"}, {12, "\\f"}, {11, "\\v"}};
  for (const auto& e : kEscapes) {
    vkit::VString what;
    what.AppendUniChar(e.fChar);
    text.Exchange(what, vkit::VString(e.fEscape));
  }
}

sLONG EvalIntHexa(const vkit::VString& text) {
  if (text.GetLength() >= 2 && text.GetUniChar(1) == '0' && (text.GetUniChar(2) == 'x' || text.GetUniChar(2) == 'X'))
    return sLONG(text.GetHexLong());
  return text.GetLong();
}

sLONG Percentage(uint64_t part, uint64_t total, vkit::VString* out) {
  sLONG result = 0;
  if (total != 0) {
    const double p = std::trunc(double(part) * 100.0 / double(total));
    result = p >= 2147483647.0 ? 2147483647 : sLONG(p);  // defined for any ratio
  }
  if (out) {
    out->Clear();
    out->AppendLong(result);
  }
  return result;
}

}  // namespace q7
