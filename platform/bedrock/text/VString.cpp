// Core of VString: construction, UTF-8, editing, splitting, numbers and the value form.
// Collation, case mapping, normalization and bag formatting live in their own files.
#include "platform/bedrock/text/VString.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/bedrock/streams/VStream.h"

namespace vkit {

namespace {

bool IsSpace(UniChar c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0x0B || c == 0x0C || c == 0x85 ||
         c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
         c == 0x202F || c == 0x205F || c == 0x3000;
}

// Appends decoded UTF-8 to out; invalid or overlong sequences and encoded surrogates
// become U+FFFD. Returns false when something was replaced.
bool DecodeUTF8(std::string_view in, std::u16string& out) {
  bool valid = true;
  out.reserve(out.size() + in.size());
  const auto* p = reinterpret_cast<const uint8_t*>(in.data());
  const auto* end = p + in.size();
  while (p < end) {
    uint8_t c = *p;
    if (c < 0x80) {
      out.push_back(c);
      ++p;
      continue;
    }
    int extra;
    char32_t cp, min;
    if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; min = 0x10000; }
    else { out.push_back(0xFFFD); valid = false; ++p; continue; }
    if (end - p < extra + 1) {  // truncated sequence at the end
      out.push_back(0xFFFD);
      valid = false;
      break;
    }
    bool ok = true;
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      valid = false;
      ++p;
      continue;
    }
    p += extra + 1;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(UniChar(0xD800 + (cp >> 10)));
      out.push_back(UniChar(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(UniChar(cp));
    }
  }
  return valid;
}

}  // namespace

VString::VString(const char* utf8) {
  if (utf8) DecodeUTF8(std::string_view(utf8), fString);
}

VString::VString(std::string_view utf8) { DecodeUTF8(utf8, fString); }

VString::VString(const UniChar* text, VIndex length) {
  if (text && length > 0) fString.assign(text, size_t(length));
}

VString::VString(const UniChar* zeroTerminated) {
  if (zeroTerminated) fString = zeroTerminated;
}

void VString::SetNull(bool isNull) {
  VValueSingle::SetNull(isNull);
  if (isNull) fString.clear();
}

// --- UTF-8 and other byte forms

void VString::FromUTF8(std::string_view utf8, bool* outValid) {
  fString.clear();
  fIsNull = false;
  bool valid = DecodeUTF8(utf8, fString);
  if (outValid) *outValid = valid;
}

void VString::EncodeUTF8(std::u16string_view text, std::string& out) {
  out.clear();
  out.reserve(text.size() + text.size() / 2);
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    char32_t c = text[i];
    if (c < 0x80) {
      out.push_back(char(c));
      continue;
    }
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // a lone surrogate has no UTF-8 form
    }
    if (c < 0x800) {
      out.push_back(char(0xC0 | (c >> 6)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(char(0xE0 | (c >> 12)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else {
      out.push_back(char(0xF0 | (c >> 18)));
      out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    }
  }
}

void VString::ToUTF8(std::string& out) const { EncodeUTF8(fString, out); }

std::string VString::ToUTF8() const {
  std::string s;
  ToUTF8(s);
  return s;
}

std::u32string VString::ToUTF32() const {
  std::u32string out;
  out.reserve(fString.size());
  for (size_t i = 0; i < fString.size(); ++i) {
    char32_t c = fString[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < fString.size() && fString[i + 1] >= 0xDC00 &&
        fString[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (fString[i + 1] - 0xDC00);
      ++i;
    }
    out.push_back(c);
  }
  return out;
}

void VString::FromUTF32(std::u32string_view text) {
  Clear();
  for (char32_t c : text) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c >= 0x10000) {
      c -= 0x10000;
      fString.push_back(UniChar(0xD800 + (c >> 10)));
      fString.push_back(UniChar(0xDC00 + (c & 0x3FF)));
    } else {
      fString.push_back(UniChar(c));
    }
  }
}

void VString::FromASCII(std::string_view latin1) {
  Clear();
  fString.reserve(latin1.size());
  for (char c : latin1) fString.push_back(UniChar(uint8_t(c)));
}

bool VString::Validate() const {
  for (size_t i = 0; i < fString.size(); ++i) {
    UniChar c = fString[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= fString.size() || fString[i + 1] < 0xDC00 || fString[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

VString& VString::AppendCString(const char* utf8) {
  fIsNull = false;
  if (utf8) DecodeUTF8(utf8, fString);
  return *this;
}

bool VString::EqualToUSASCIICString(const char* ascii) const {
  size_t n = std::strlen(ascii);
  if (n != fString.size()) return false;
  for (size_t i = 0; i < n; ++i)
    if (fString[i] != UniChar(uint8_t(ascii[i]))) return false;
  return true;
}

// --- editing

void VString::Insert(const VString& s, VIndex pos) {
  fIsNull = false;
  size_t at = pos < 1 ? 0 : std::min(size_t(pos - 1), fString.size());
  fString.insert(at, s.fString);
}

void VString::Insert(UniChar c, VIndex pos) {
  fIsNull = false;
  size_t at = pos < 1 ? 0 : std::min(size_t(pos - 1), fString.size());
  fString.insert(at, 1, c);
}

void VString::Remove(VIndex pos, VIndex count) {
  if (pos < 1 || count <= 0 || pos > GetLength()) return;
  fString.erase(size_t(pos - 1), size_t(count));
}

void VString::Replace(const VString& s, VIndex pos, VIndex count) {
  if (pos < 1) pos = 1;
  if (pos > GetLength() + 1) pos = GetLength() + 1;
  if (count < 0) count = 0;
  fString.replace(size_t(pos - 1), size_t(count), s.fString);
  fIsNull = false;
}

VIndex VString::Exchange(const VString& what, const VString& with, VIndex pos, VIndex maxCount) {
  if (what.IsEmpty()) return 0;
  VIndex done = 0;
  size_t at = pos < 1 ? 0 : size_t(pos - 1);
  while (maxCount < 0 || done < maxCount) {
    at = fString.find(what.fString, at);
    if (at == std::u16string::npos) break;
    fString.replace(at, what.fString.size(), with.fString);
    at += with.fString.size();
    ++done;
  }
  return done;
}

VIndex VString::ExchangeRaw(UniChar what, UniChar with) {
  VIndex n = 0;
  for (auto& c : fString)
    if (c == what) {
      c = with;
      ++n;
    }
  return n;
}

void VString::GetSubString(VIndex pos, VIndex count, VString& out) const {
  out.Clear();
  if (pos < 1) {
    count += pos - 1;
    pos = 1;
  }
  if (count <= 0 || pos > GetLength()) return;
  out.fString.assign(fString, size_t(pos - 1), size_t(count));
}

bool VString::GetSubStrings(const VString& separator, std::vector<VString>& out, bool returnEmptyStrings,
                            bool trimSpaces) const {
  out.clear();
  if (separator.IsEmpty() || IsEmpty()) return false;
  size_t start = 0;
  for (;;) {
    size_t at = fString.find(separator.fString, start);
    VString piece(std::u16string_view(fString).substr(start, at == std::u16string::npos ? std::u16string::npos : at - start));
    if (trimSpaces) piece.TrimeSpaces();
    if (returnEmptyStrings || !piece.IsEmpty()) out.push_back(std::move(piece));
    if (at == std::u16string::npos) break;
    start = at + separator.fString.size();
  }
  return !out.empty();
}

bool VString::GetSubStrings(UniChar separator, std::vector<VString>& out, bool returnEmptyStrings,
                            bool trimSpaces) const {
  return GetSubStrings(VString(separator), out, returnEmptyStrings, trimSpaces);
}

VIndex VString::FindRaw(const VString& what, VIndex start) const {
  if (start < 1) start = 1;
  if (what.IsEmpty() || start > GetLength()) return 0;
  size_t at = fString.find(what.fString, size_t(start - 1));
  return at == std::u16string::npos ? 0 : VIndex(at + 1);
}

VIndex VString::FindUniChar(UniChar c, VIndex start) const {
  if (start < 1) start = 1;
  if (start > GetLength()) return 0;
  size_t at = fString.find(c, size_t(start - 1));
  return at == std::u16string::npos ? 0 : VIndex(at + 1);
}

VIndex VString::FindRawReverse(const VString& what) const {
  if (what.IsEmpty()) return 0;
  size_t at = fString.rfind(what.fString);
  return at == std::u16string::npos ? 0 : VIndex(at + 1);
}

void VString::TrimeLeadingSpaces() {
  size_t i = 0;
  while (i < fString.size() && IsSpace(fString[i])) ++i;
  fString.erase(0, i);
}

void VString::TrimeTrailingSpaces() {
  size_t n = fString.size();
  while (n > 0 && IsSpace(fString[n - 1])) --n;
  fString.resize(n);
}

void VString::TrimeSpaces() {
  TrimeTrailingSpaces();
  TrimeLeadingSpaces();
}

void VString::RemoveWhiteSpaces(bool leading, bool trailing) {
  if (trailing) TrimeTrailingSpaces();
  if (leading) TrimeLeadingSpaces();
}

// --- numbers

namespace {

// ASCII copy of the text for number parsing; non-ASCII units stop the number.
std::string ToAsciiForNumber(const std::u16string& s) {
  std::string out;
  out.reserve(s.size());
  for (UniChar c : s) out.push_back(c < 0x80 ? char(c) : '\x01');
  return out;
}

}  // namespace

bool VString::GetLongValue(sLONG8& out) const {
  std::string a = ToAsciiForNumber(fString);
  const char* p = a.c_str();
  while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = (*p++ == '-');
  if (*p < '0' || *p > '9') {
    out = 0;
    return false;
  }
  uLONG8 v = 0;
  const uLONG8 limit = negative ? uLONG8(INT64_MAX) + 1 : uLONG8(INT64_MAX);
  for (; *p >= '0' && *p <= '9'; ++p) {
    uLONG8 d = uLONG8(*p - '0');
    if (v > (limit - d) / 10) {  // saturate instead of wrapping around
      v = limit;
      while (*p >= '0' && *p <= '9') ++p;
      break;
    }
    v = v * 10 + d;
  }
  out = negative ? sLONG8(0 - v) : sLONG8(v);
  return true;
}

bool VString::GetRealValue(Real& out) const {
  std::string a = ToAsciiForNumber(fString);
  const char* p = a.c_str();
  while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
  const char* first = p;
  if (*first == '+') ++first;
  auto r = std::from_chars(first, a.c_str() + a.size(), out);
  if (r.ec == std::errc::result_out_of_range) {
    out = (*p == '-') ? -HUGE_VAL : HUGE_VAL;
    return true;
  }
  if (r.ec != std::errc()) {
    out = 0;
    return false;
  }
  return true;
}

sLONG8 VString::GetLong8() const {
  sLONG8 v = 0;
  GetLongValue(v);
  return v;
}

sLONG VString::GetLong() const {
  sLONG8 v = GetLong8();
  return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : sLONG(v));
}

Real VString::GetReal() const {
  Real v = 0;
  GetRealValue(v);
  return v;
}

bool VString::GetBoolean() const {
  if (EqualToUSASCIICString("true") || EqualToUSASCIICString("True") || EqualToUSASCIICString("TRUE"))
    return true;
  return GetLong8() != 0;
}

void VString::FromBoolean(bool v) { *this = VString(v ? "true" : "false"); }

VString VString::FromLongValue(sLONG8 v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  VString s;
  s.FromASCII(std::string_view(buf, size_t(r.ptr - buf)));
  return s;
}

void VString::FromLong(sLONG v) { *this = FromLongValue(v); }
void VString::FromLong8(sLONG8 v) { *this = FromLongValue(v); }

void VString::FromReal(Real v) {
  // The shortest text that reads back to the same real.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  FromASCII(std::string_view(buf, size_t(r.ptr - buf)));
}

VString& VString::AppendLong(sLONG v) { return AppendString(FromLongValue(v)); }
VString& VString::AppendLong8(sLONG8 v) { return AppendString(FromLongValue(v)); }
VString& VString::AppendReal(Real v) {
  VString s;
  s.FromReal(v);
  return AppendString(s);
}

void VString::FromHexLong(uLONG8 v, bool prefixed, bool lowercase) {
  char buf[24];
  std::snprintf(buf, sizeof buf, lowercase ? "%llx" : "%llX", (unsigned long long)v);
  Clear();
  if (prefixed) AppendCString("0x");
  AppendCString(buf);
}

sLONG8 VString::GetHexLong() const {
  std::string a = ToAsciiForNumber(fString);
  const char* p = a.c_str();
  while (*p == ' ') ++p;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) p += 2;
  else if (p[0] == '$') ++p;
  uLONG8 v = 0;
  std::from_chars(p, a.c_str() + a.size(), v, 16);
  return sLONG8(v);
}

void VString::FromOsType(OsType type) {
  Clear();
  for (int shift = 24; shift >= 0; shift -= 8) fString.push_back(UniChar((type >> shift) & 0xFF));
}

OsType VString::GetOsType() const {
  OsType t = 0;
  for (int i = 0; i < 4; ++i) t = (t << 8) | (i < GetLength() ? (fString[size_t(i)] & 0xFF) : ' ');
  return t;
}

void VString::Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string buf(n > 0 ? size_t(n) : 0, '\0');
  if (n > 0) std::vsnprintf(buf.data(), buf.size() + 1, format, args);
  va_end(args);
  FromUTF8(buf);
}

void VString::GetJSONString(VString& out, bool withQuotes) const {
  out.Clear();
  out.Reserve(GetLength() + 2);
  if (withQuotes) out.fString.push_back('"');
  static const char kHex[] = "0123456789abcdef";
  for (UniChar c : fString) {
    switch (c) {
      case '"': out.fString += u"\\\""; break;
      case '\\': out.fString += u"\\\\"; break;
      case '\b': out.fString += u"\\b"; break;
      case '\f': out.fString += u"\\f"; break;
      case '\n': out.fString += u"\\n"; break;
      case '\r': out.fString += u"\\r"; break;
      case '\t': out.fString += u"\\t"; break;
      default:
        if (c < 0x20) {
          out.fString += u"\\u00";
          out.fString.push_back(UniChar(kHex[c >> 4]));
          out.fString.push_back(UniChar(kHex[c & 15]));
        } else {
          out.fString.push_back(c);
        }
    }
  }
  if (withQuotes) out.fString.push_back('"');
}

// --- value form

void VString::FromValue(const VValueSingle& other) {
  if (other.IsNull()) {
    SetNull(true);
    return;
  }
  other.GetString(*this);
  fIsNull = false;
}

int VString::CompareToSameKind(const VValueSingle& other, bool diacritical) const {
  VString s;
  other.GetString(s);
  return CompareToString(s, diacritical);
}

VError VString::WriteToStream(VStream* stream, sLONG) const { return stream->PutString(*this); }

VError VString::ReadFromStream(VStream* stream, sLONG) {
  VError err = stream->GetString(*this);
  fIsNull = false;
  return err;
}

}  // namespace vkit
