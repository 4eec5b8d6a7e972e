// Literals in source text: text constants, dates, times and numbers.
#include <cstring>

#include "language/code/parser/CParser.h"
#include "language/values/dates/DateParsing.h"

namespace q7 {

namespace {

constexpr vkit::UniChar kCharTime = 0x2020;
// A time constant holds fewer characters than this.
constexpr vkit::VIndex kMaxTimeLength = 12;

bool _IsDigit(vkit::UniChar c) { return c >= u'0' && c <= u'9'; }
int _HexValue(vkit::UniChar c) {
  if (_IsDigit(c)) return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}
// Digits of date and time constants: the script's zero digit ("0") and the next digit
// origin, which is 0 when not configured, so U+0000 to U+0009 count as well.
bool _IsLiteralDigit(vkit::UniChar c) { return _IsDigit(c) || c <= 9; }

// Reads "[spaces] digits [spaces]" from *i; false when no digit is found.
bool _ReadNumber(std::u16string_view text, size_t* i, int64_t* out) {
  while (*i < text.size() && text[*i] == u' ') ++*i;
  const size_t start = *i;
  int64_t value = 0;
  while (*i < text.size() && _IsDigit(text[*i])) {
    if (value < 1000000) value = value * 10 + (text[*i] - u'0');
    ++*i;
  }
  while (*i < text.size() && text[*i] == u' ') ++*i;
  *out = value;
  return *i > start && _IsDigit(text[start]);
}

// "year-month-day" with optional spaces; false when the text has another form.
bool _ReadISODate(std::u16string_view text, int64_t* year, int64_t* month, int64_t* day) {
  size_t i = 0;
  if (!_ReadNumber(text, &i, year) || i >= text.size() || text[i++] != u'-') return false;
  if (!_ReadNumber(text, &i, month) || i >= text.size() || text[i++] != u'-') return false;
  return _ReadNumber(text, &i, day) && i == text.size();
}

int64_t _NextTimePart(std::u16string_view text, size_t* i) {
  while (*i < text.size() && !_IsDigit(text[*i])) ++*i;
  int64_t value = 0;
  while (*i < text.size() && _IsDigit(text[*i])) {
    value = value * 10 + (text[*i] - u'0');
    ++*i;
  }
  return value;
}

}  // namespace

vkit::VString CParser::_SourceSlice() const {
  // The text as typed (markers left out), so that an error token keeps every character.
  vkit::VString text;
  const sLONG end = fLex->GetPosition();
  for (sLONG i = fTokenStart; i < end;) {
    const vkit::UniChar u = fSource[size_t(i)];
    if (u <= 4) {
      i += u + 2;
      continue;
    }
    text.AppendUniChar(u == 0x2020 ? u'?' : u);
    ++i;
  }
  return text;
}

void CParser::_StoreStringConstant() {
  fText.Clear();
  vkit::UniChar c;
  while (fLex->NextChar(c)) {
    if (c == u'"') break;
    if (c == u'\\') {
      vkit::UniChar next;
      vkit::UniChar escaped = 0;
      if (fLex->GetChar(next, 0) != 0) {
        switch (next) {
          case u'"': case u'\'': case u'?': case u'\\': escaped = next; break;
          case u'n': case u'N': escaped = u'\n'; break;
          case u'r': case u'R': escaped = u'\r'; break;
          case u't': case u'T': escaped = u'\t'; break;
          default: break;
        }
      }
      if (escaped) {
        fLex->Forward(1);
        c = escaped;
      } else if (next == u'x' || next == u'X') {
        // The other control characters, as tokens-to-text writes them ("\x1f").
        vkit::UniChar high, low;
        const int highValue = fLex->GetChar(high, 1) ? _HexValue(high) : -1;
        const int lowValue = fLex->GetChar(low, 2) ? _HexValue(low) : -1;
        if (highValue >= 0 && lowValue >= 0 && highValue * 16 + lowValue < 0x20) {
          fLex->Forward(3);
          c = vkit::UniChar(highValue * 16 + lowValue);
        }
      }
    }
    fText.AppendUniChar(c);
  }
  _StoreChampOperVString(constante, fText.View());
}

void CParser::_StoreDateConstant() {
  fText.Clear();
  bool malformed = false;
  vkit::UniChar c;
  while (fLex->NextChar(c)) {
    if (GetOperFromString(*fLex, c) == u'!') break;
    fText.AppendUniChar(c);
    if (!(c == u' ' || c == u'-' || c == u'.' || c == u'/' || _IsLiteralDigit(c))) {
      malformed = true;
      break;
    }
  }
  champoper token;
  if (malformed) {
    _SetErrorToken(token, _SourceSlice());
    _StoreChampOper(token);
    return;
  }
  datum date;
  int64_t year, month, day;
  if (fInternational && _ReadISODate(fText.View(), &year, &month, &day)) {
    const bool empty = year == 0 && month == 0 && day == 0;
    if (!empty && (month < 1 || month > 12 || day < 1 || day > 31 || year > 32767)) {
      _SetErrorToken(token, _SourceSlice());
      _StoreChampOper(token);
      return;
    }
    date.day = short(day);
    date.month = short(month);
    date.year = short(year);
  } else {
    EvalDate(fText, &date);
  }
  std::memset(token.fBytes, 0, 16);
  token.SetKind(constante);
  token.fBytes[2] = kCV_Date;
  token.Set<sWORD>(4, date.day);
  token.Set<sWORD>(6, date.month);
  token.Set<sWORD>(8, date.year);
  _StoreChampOper(token);
}

void CParser::_StoreTimeConstant() {
  fText.Clear();
  bool malformed = false;
  vkit::UniChar c;
  while (fLex->NextChar(c)) {
    c = fLex->ToMacTokenChar(c);
    if (c == u'?' || c == kCharTime) break;
    fText.AppendUniChar(c);
    if (!(c == u' ' || c == u':' || _IsLiteralDigit(c)) || fText.GetLength() >= kMaxTimeLength) {
      malformed = true;
      break;
    }
  }
  champoper token;
  if (malformed) {
    _SetErrorToken(token, _SourceSlice());
    _StoreChampOper(token);
    return;
  }
  int seconds = 0;
  if (fInternational) {
    size_t i = 0;
    const int64_t hours = _NextTimePart(fText.View(), &i);
    const int64_t minutes = _NextTimePart(fText.View(), &i);
    const int64_t secs = _NextTimePart(fText.View(), &i);
    const int64_t total = hours * 3600 + minutes * 60 + secs;
    if (minutes < 60 && secs < 60 && total <= INT32_MAX) seconds = int(total);
  } else {
    EvalTime(fText, &seconds);
  }
  std::memset(token.fBytes, 0, 16);
  token.SetKind(constante);
  token.fBytes[2] = kCV_Time;
  token.Set<sLONG>(4, seconds);
  _StoreChampOper(token);
}

bool CParser::ValidStringNumber(std::u16string_view text, bool allowHex, vkit::UniChar separator) {
  const size_t n = text.size();
  if (allowHex && n >= 3 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
    for (size_t i = 2; i < n; ++i) {
      const vkit::UniChar c = text[i];
      if (!(_IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) return false;
    }
    return true;
  }
  size_t i = 0;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
  size_t integerDigits = 0;
  while (i < n && _IsDigit(text[i])) ++i, ++integerDigits;
  if (i < n && text[i] == separator) {
    ++i;
    while (i < n && _IsDigit(text[i])) ++i;
  }
  if (i < n && (text[i] == u'e' || text[i] == u'E')) {
    if (integerDigits == 0) return false;
    ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
    size_t exponentDigits = 0;
    while (i < n && _IsDigit(text[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == n;
}

}  // namespace q7
