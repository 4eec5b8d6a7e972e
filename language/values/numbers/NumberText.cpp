#include "language/values/numbers/NumberText.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "language/values/text/LegacyIntlSettings.h"
#include "language/values/text/LegacyText.h"

namespace q7 {

using namespace vkit;

namespace {

// Reals between this and 1 in magnitude get the exact fixed-point path.
constexpr double kTiny = 1e-16;
constexpr int kPrecision = 13;

void Hex(uint32_t v, int digits, char* out) {
  static const char kDigits[] = "0123456789ABCDEF";
  for (int i = digits - 1; i >= 0; --i, v >>= 4) out[i] = kDigits[v & 15];
  out[digits] = 0;
}

}  // namespace

void strreel(double value, VString& outText, bool dot) {
  outText.Clear();
  if (std::isnan(value)) return;
  if (value >= -2147483648.0 && value <= 2147483647.0 && value == std::trunc(value)) {
    outText.AppendLong(sLONG(value));
    return;
  }
  if (std::isinf(value)) {
    outText = value < 0 ? "-INF" : "INF";
    return;
  }
  const VString& separator =
      dot ? VString(".") : LegacyIntlSettings::Current().fDecimalSeparator;
  double magnitude = std::fabs(value);
  if (magnitude >= 1 || magnitude < kTiny) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", kPrecision, value);
    // The C library writes its locale's decimal point: make it "." first.
    const char* point = std::localeconv()->decimal_point;
    std::string s(buf);
    if (point && std::strcmp(point, ".") != 0) {
      size_t at = s.find(point);
      if (at != std::string::npos) s = s.substr(0, at) + "." + s.substr(at + std::strlen(point));
    }
    size_t at = s.find('.');
    if (at == std::string::npos) {
      outText = VString(s);
    } else {
      outText = VString(s.substr(0, at));
      outText.AppendString(separator);
      outText.AppendCString(s.c_str() + at + 1);
    }
    return;
  }
  int e = int(std::fabs(std::log10(magnitude)));
  long long n = (long long)std::floor(std::pow(10.0, e + kPrecision) * magnitude + 0.5);
  char digits[32];
  int nd = std::snprintf(digits, sizeof digits, "%lld", n);
  int zeros = e + kPrecision - nd;
  if (zeros < 0) {  // rounding carried into a new digit: the value rounds to one
    outText = value < 0 ? "-1" : "1";
    return;
  }
  while (nd > 1 && digits[nd - 1] == '0') digits[--nd] = 0;
  if (value < 0) outText.AppendChar('-');
  outText.AppendChar('0');
  outText.AppendString(separator);
  for (int i = 0; i < zeros; ++i) outText.AppendChar('0');
  outText.AppendCString(digits);
}

void strreel2(const double* value, unsigned char* pascalText, short flag) {
  VString text;
  strreel(*value, text, flag != 0);
  VStringToMacPString(text, pascalText, 81);
}

void strint(sLONG value, unsigned char* pascalText) {
  char buf[16];
  int n = std::snprintf(buf, sizeof buf, "%d", int(value));
  pascalText[0] = uint8_t(n);
  std::memcpy(pascalText + 1, buf, size_t(n));
}

void strlong8(const long long* value, unsigned char* pascalText) { strint(sLONG(uint32_t(uint64_t(*value))), pascalText); }

void CharToHex(unsigned char value, char* out) { Hex(value, 2, out); }
void ShortToHex(uint16_t value, char* out) { Hex(value, 4, out); }
void LongToHex(uint32_t value, char* out) { Hex(value, 8, out); }

}  // namespace q7
