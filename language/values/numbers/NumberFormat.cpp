#include "language/values/numbers/NumberFormat.h"

#include <locale.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "language/values/dates/DurationFormat.h"
#include "language/values/numbers/NumberParsing.h"
#include "language/values/numbers/NumericUtils.h"
#include "language/values/text/LegacyIntlSettings.h"
#include "language/values/text/LegacyText.h"
#include "platform/bedrock/values/VReal.h"

namespace q7 {

using namespace vkit;

const UniChar uni_diese = '#';
const UniChar uni_zeroforce = '0';
const UniChar uni_star = '*';
const UniChar uni_hardspace = '^';
const UniChar uni_hardspace2 = 0x00A0;
const UniChar uni_semicol = ';';
const UniChar uni_ampersand = '&';
const UniChar uni_exponent = 'e';
const UniChar uni_moinschar = '-';

UniChar uni_comma() { return LegacyIntlSettings::Current().GetDecimalChar(); }

namespace {

constexpr size_t npos = std::u16string::npos;

inline bool IsPlaceholder(UniChar c) {
  return c == uni_diese || c == uni_zeroforce || c == uni_star || c == uni_hardspace;
}
inline bool IsDigit(UniChar c) { return c >= '0' && c <= '9'; }

// First and last positions of c in s[from, to); npos when absent.
void Span(const std::u16string& s, size_t from, size_t to, UniChar c, size_t& first, size_t& last) {
  first = last = npos;
  for (size_t i = from; i < to; ++i)
    if (s[i] == c) {
      if (first == npos) first = i;
      last = i;
    }
}

// Fraction clean-up on r[p + 1, end).
void CleanFraction(std::u16string& r, size_t p, bool fractionEmpty) {
  size_t first, last;
  Span(r, p + 1, r.size(), uni_star, first, last);
  if (first != npos) std::fill(r.begin() + first, r.begin() + last + 1, uni_star);
  Span(r, p + 1, r.size(), uni_hardspace, first, last);
  if (first != npos) {
    size_t from = fractionEmpty ? p + 1 : first;
    std::fill(r.begin() + from, r.begin() + last + 1, uni_hardspace2);
  }
  Span(r, p + 1, r.size(), uni_diese, first, last);
  if (first != npos) {
    size_t from = (fractionEmpty && first == p + 1) ? p : first;  // the point goes with the empty fraction
    r.erase(from, last + 1 - from);
  }
}

// Integer clean-up on r[0, end). The spans are taken from one scan before any change.
void CleanInteger(std::u16string& r, size_t end, bool hasSections) {
  size_t firstStar, lastStar, firstHat, lastHat, firstHash, lastHash;
  Span(r, 0, end, uni_star, firstStar, lastStar);
  Span(r, 0, end, uni_hardspace, firstHat, lastHat);
  Span(r, 0, end, uni_diese, firstHash, lastHash);
  // Extends a span over the non-digits to its right; tells whether a "-" was passed.
  auto extend = [&](size_t last, bool& minus) {
    minus = false;
    size_t e = last;
    while (e + 1 < end && !IsDigit(r[e + 1])) {
      ++e;
      if (r[e] == uni_moinschar) minus = true;
    }
    return e;
  };
  bool minus;
  if (firstStar != npos) {
    size_t e = extend(lastStar, minus);
    std::fill(r.begin() + firstStar, r.begin() + e + 1, uni_star);
    if (!hasSections && minus) r[e] = uni_moinschar;
  }
  if (firstHat != npos) {
    size_t e = extend(lastHat, minus);
    std::fill(r.begin() + firstHat, r.begin() + e + 1, uni_hardspace2);
    if (!hasSections && minus) r[e] = uni_moinschar;
  }
  if (firstHash != npos) {
    size_t e = extend(lastHash, minus);
    r.erase(firstHash, e + 1 - firstHash);
    if (!hasSections && minus) r.insert(r.begin() + firstHash, uni_moinschar);
  } else if (!hasSections && !r.empty() && r[0] == uni_moinschar) {
    size_t d = 1;
    while (d < r.size() && !IsDigit(r[d])) ++d;
    r.erase(1, d - 1);
  }
}

locale_t CNumericLocale() {
  static locale_t sLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
  return sLocale;
}

}  // namespace

void transusing_sub_ampersand_unicode(VString& text, const VString& f, const double* value) {
  double number = value ? *value : EvalReal(text, 0);
  const VIndex n = f.GetLength();
  if (n <= 1) {
    text.Clear();
    return;
  }
  if (n >= 4 && f[1] == 'x' && f[2] == 'm' && f[3] == 'l') {
    VReal::RealToXMLString(number, text);
    return;
  }
  UniChar kind = f[1];
  if (kind == 'x' || kind == 'X') {
    text.FromHexLong(uLONG8(uint32_t(RealToLong(number))), true);
    return;
  }
  if (kind == '$') {
    VString digits;
    digits.FromHexLong(uLONG8(uint32_t(RealToLong(number))), false);
    VIndex width = std::min<VIndex>(n - 2, 32);
    text = VString("$");
    for (VIndex i = digits.GetLength(); i < width; ++i) text.AppendChar('0');
    text.AppendString(digits);
    return;
  }
  if (kind == '/') {
    // Only one digit is read; without one the format is 0.
    sLONG format = (n >= 3 && IsDigit(f[2])) ? f[2] - '0' : 0;
    FormatVDuration(VDuration::Seconds(RealToLong(number)), format, text);
    return;
  }
  int digits = 0;
  for (VIndex i = 1; i < n && IsDigit(f[i]) && digits <= 18; ++i) digits = digits * 10 + (f[i] - '0');
  if (digits <= 0) digits = 3;
  if (digits > 18) digits = 18;
  char buf[64];
  locale_t previous = uselocale(CNumericLocale());
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, number);
  uselocale(previous);
  text = VString(buf);
}

void transusing_sub_unicode(const NamedFormats* formats, VString& text, const VString& formatIn,
                            const double* value) {
  transusing_sub_unicode(nullptr, formats, text, formatIn, value);
}

void transusing_sub_unicode(ILanguageContext* context, const NamedFormats* formats, VString& text,
                            const VString& formatIn, const double* value) {
  VString format(formatIn);
  if (format.GetLength() == 1 && format[0] < 0x20) format.Clear();
  if (!format.IsEmpty() && format[0] == '|') {
    if (formats && !formats->fFormats.empty())
      transformat_sub(context, formats, format, 5);
    else
      format.Clear();
  }
  if (!format.IsEmpty() && format[0] == uni_ampersand) {
    transusing_sub_ampersand_unicode(text, format, value);
    return;
  }
  if (text.IsEmpty()) return;
  std::u16string number = text.Std();
  size_t e = number.find(uni_exponent);
  if (e != npos) {
    // Tiny magnitudes show as zero; large ones stay unformatted.
    if (e + 1 < number.size() && number[e + 1] == '-' && !format.IsEmpty())
      number = u"0";
    else
      format.Clear();
  }
  if (format.IsEmpty()) {
    text = VString(std::u16string(number));
    return;
  }

  // Sections: positive;negative;zero.
  std::u16string f = format.Std();
  size_t p1 = f.find(uni_semicol);
  const bool hasSections = p1 != npos;
  if (hasSections && p1 + 1 < f.size()) {
    size_t p2 = f.find(uni_semicol, p1 + 1);
    if (p2 != npos) {
      if (number == u"0") {
        text = VString(f.substr(p2 + 1));
        return;
      }
      f.resize(p2);
    }
  }
  std::u16string section;
  if (hasSections) {
    size_t minus = number.find(uni_moinschar);
    if (minus != npos) {
      number.erase(minus, 1);
      section = f.substr(p1 + 1);
    } else {
      section = f.substr(0, p1);
    }
  } else {
    section = f;
  }

  // The number's integer and fraction digits.
  const LegacyIntlSettings& intl = LegacyIntlSettings::Current();
  std::u16string integer = number, fraction;
  size_t sep = intl.fDecimalSeparator.IsEmpty() ? npos : number.find(intl.fDecimalSeparator.Std());
  if (sep != npos) {
    integer = number.substr(0, sep);
    fraction = number.substr(sep + intl.fDecimalSeparator.Std().size());
  }

  std::u16string r = section;
  const size_t p = r.find(uni_comma());

  // Fraction digits, left to right; never rounded. All zeros count as no fraction.
  bool fractionEmpty = true;
  if (p != npos && p + 1 < r.size()) {
    std::vector<std::pair<size_t, UniChar>> filled;
    size_t next = 0;
    for (size_t j = p + 1; j < r.size() && next < fraction.size(); ++j) {
      if (!IsPlaceholder(r[j])) continue;
      filled.emplace_back(j, r[j]);
      UniChar d = fraction[next++];
      if (IsDigit(d) && d != '0') fractionEmpty = false;
      r[j] = d;
    }
    if (fractionEmpty)
      for (auto& [pos, original] : filled) r[pos] = original;
  }

  // Integer digits, right to left. A rightmost "0" waits until a non-zero digit is placed
  // further left, so that a zero integer part leaves its placeholder empty.
  const size_t intEnd = p == npos ? r.size() : p;
  size_t remaining = integer.size();
  bool placedAny = false, holding = false;
  size_t heldAt = 0;
  for (size_t j = intEnd; j-- > 0 && remaining > 0;) {
    if (!IsPlaceholder(r[j])) continue;
    UniChar d = integer[--remaining];
    placedAny = true;
    if (remaining == integer.size() - 1 && d == '0') {
      holding = true;
      heldAt = j;
      continue;
    }
    r[j] = d;
    if (holding && IsDigit(d) && d != '0') {
      r[heldAt] = '0';
      holding = false;
    }
  }
  if (remaining > 0) {
    if (placedAny) {  // the number does not fit
      text = VString(std::u16string(r.size(), u'<'));
      return;
    }
    // No placeholder at all for the integer part (a format such as .##): dropped.
  }

  if (p != npos) CleanFraction(r, p, fractionEmpty);
  CleanInteger(r, p == npos ? r.size() : p, hasSections);
  text = VString(std::move(r));
}

void TransUsing(VString& text, const VString& format, const double* value, const NamedFormats* formats) {
  transusing_sub_unicode(formats, text, format, value);
}

void TransUsing(VString& text, const VString& format, const double* value, const NamedFormats* formats,
                ILanguageContext* context) {
  transusing_sub_unicode(context, formats, text, format, value);
}

void transusing(unsigned char* pascalText, const unsigned char* pascalFormat) {
  VString text = MacPStringToVString(pascalText), format = MacPStringToVString(pascalFormat);
  TransUsing(text, format);
  VStringToMacPString(text, pascalText, 256);
}

void TextTransUsing(VString& text, const VString& format) {
  if (text.IsNullOrEmpty() || format.IsNullOrEmpty()) return;
  std::u16string r = format.Std();
  const std::u16string& in = text.Std();
  std::vector<bool> filled(r.size(), false);
  size_t remaining = in.size();
  for (size_t j = r.size(); j-- > 0 && remaining > 0;)
    if (IsPlaceholder(r[j])) {
      r[j] = in[--remaining];
      filled[j] = true;
    }
  // Only "#" placeholders left empty count, not "#" characters of the text.
  size_t first = npos, last = npos;
  for (size_t j = 0; j < r.size(); ++j)
    if (!filled[j] && r[j] == uni_diese) {
      if (first == npos) first = j;
      last = j;
    }
  if (first != npos) r.erase(first, last + 1 - first);
  text = VString(std::move(r));
}

}  // namespace q7
