#include "language/values/numbers/NumberParsing.h"

#include <charconv>
#include <cmath>

#include "language/values/text/LegacyIntlSettings.h"
#include "language/values/text/LegacyText.h"

namespace q7 {

using namespace vkit;

namespace {

constexpr UniChar kMinusSign = 0x2212;
constexpr int kExactDigits = 15;
constexpr int kCopyLimit = 199;

inline bool IsDigit(UniChar c) { return c >= '0' && c <= '9'; }
inline bool IsMinus(UniChar c) { return c == '-' || c == kMinusSign; }

// The ASCII copy handed to the C library's conversion; characters beyond the limit are
// not copied.
struct Copy {
  char buf[kCopyLimit + 1];
  int len = 0;
  void Put(char c) {
    if (len < kCopyLimit) buf[len++] = c;
  }
};

}  // namespace

double EvalReal(const VString& text, UniChar separator) {
  if (separator == 0) separator = LegacyIntlSettings::Current().GetDecimalChar();
  const UniChar* p = text.GetCPointer();
  const VIndex n = text.GetLength();
  VIndex i = 0;
  Copy copy;
  bool negative = false;
  auto digitFollows = [&](VIndex at) { return at + 1 < n && IsDigit(p[at + 1]); };

  if (i < n && !IsDigit(p[i])) {
    while (i < n) {
      UniChar c = p[i];
      if (c == '+') {
        ++i;
        break;
      }
      if (IsMinus(c)) {
        ++i;
        negative = true;
        copy.Put('-');
        break;
      }
      if ((c == separator && digitFollows(i)) || IsDigit(c)) break;
      ++i;
    }
  }

  enum { kInteger, kFraction, kExponent, kEnd } state = kInteger;
  uint64_t mantissa = 0, working = 0;
  int counted = 0, committedDigits = 0, fractionExp = 0, workingExp = 0;
  bool tooLong = false, anyDigit = false;
  auto startsExponent = [&](VIndex at) {
    return (p[at] == 'e' || p[at] == 'E') && at + 1 < n &&
           (IsDigit(p[at + 1]) || p[at + 1] == '+' || IsMinus(p[at + 1]));
  };

  while (i < n && state == kInteger) {
    UniChar c = p[i];
    if (IsDigit(c)) {
      anyDigit = true;
      copy.Put(char(c));
      if (counted < kExactDigits) {
        mantissa = mantissa * 10 + (c - '0');
        ++counted;
        committedDigits = counted;
      } else {
        tooLong = true;
      }
      ++i;
    } else if (c == separator && digitFollows(i)) {
      ++i;
      state = kFraction;
    } else if (startsExponent(i)) {
      ++i;
      state = kExponent;
    } else if (IsMinus(c)) {
      state = kEnd;
    } else {
      ++i;
    }
  }

  if (state == kFraction) {
    copy.Put('.');
    working = mantissa;
    workingExp = 0;
    while (i < n && state == kFraction) {
      UniChar c = p[i];
      if (IsDigit(c)) {
        anyDigit = true;
        copy.Put(char(c));
        if (counted < kExactDigits) {
          working = working * 10 + (c - '0');
          --workingExp;
          ++counted;
          if (c != '0') {  // trailing zeros of a fraction do not count
            mantissa = working;
            fractionExp = workingExp;
            committedDigits = counted;
          }
        } else {
          tooLong = true;
        }
        ++i;
      } else if (startsExponent(i)) {
        ++i;
        state = kExponent;
      } else {
        ++i;
      }
    }
  }

  int exponent = 0;
  if (state == kExponent) {
    copy.Put('E');
    bool expNegative = false;
    if (IsMinus(p[i])) {
      expNegative = true;
      copy.Put('-');
      ++i;
    } else if (p[i] == '+') {
      ++i;
    }
    for (; i < n; ++i) {
      if (!IsDigit(p[i])) continue;
      copy.Put(char(p[i]));
      if (exponent < 100000) exponent = exponent * 10 + (p[i] - '0');
    }
    if (expNegative) exponent = -exponent;
  }

  if (!anyDigit) return 0;
  int total = exponent + fractionExp;
  if (!tooLong && total >= 0 && committedDigits + total <= kExactDigits) {
    double v = double(mantissa);
    for (int k = 0; k < total; ++k) v *= 10;
    return negative ? -v : v;
  }
  double v = 0;
  // from_chars reads the C form whatever the process's locale, as strtod in the C locale.
  auto [end, ec] = std::from_chars(copy.buf, copy.buf + copy.len, v);
  if (ec == std::errc::result_out_of_range) {
    // Too large gives an infinity, too small zero, with the sign, as strtod.
    bool neg = copy.len > 0 && copy.buf[0] == '-';
    bool tiny = exponent < 0;
    return tiny ? (neg ? -0.0 : 0.0) : (neg ? -HUGE_VAL : HUGE_VAL);
  }
  (void)end;
  return v;
}

void evalreel(const unsigned char* pascalText, double* result, short flag) {
  *result = EvalReal(MacPStringToVString(pascalText), flag != 0 ? u'.' : 0);
}

sLONG evalint(const unsigned char* pascalText) {
  uint32_t v = 0;
  bool negative = false;
  for (int i = 1; i <= pascalText[0]; ++i) {
    unsigned char c = pascalText[i];
    if (c >= '0' && c <= '9')
      v = v * 10 + uint32_t(c - '0');
    else if (c == '-')
      negative = !negative;
  }
  return sLONG(negative ? 0u - v : v);
}

void evalllong(const unsigned char* pascalText, long long* result) { *result = evalint(pascalText); }

}  // namespace q7
