#include "language/values/text/BGString.h"

#include <cstring>
#include <cwctype>
#include <new>
#include <string_view>
#include <vector>

#include "language/values/text/LegacyIntlSettings.h"
#include "language/values/text/LegacyScript.h"

namespace q7 {

using namespace vkit;

namespace {

// The one empty string of the program: never shared by count, never freed.
struct EmptyBlock {
  BGStringData header{-1, 0, 0};
  BGChar terminator = 0;
};
EmptyBlock gEmpty;

BGStringData* EmptyData() { return &gEmpty.header; }

int32_t Length(const BGChar* s) {
  int32_t n = 0;
  if (s)
    while (s[n]) ++n;
  return n;
}

std::u16string_view View(const BGChar* p, int32_t n) { return {reinterpret_cast<const char16_t*>(p), size_t(n)}; }

}  // namespace

BGStringData* BGString::AllocBuffer(int32_t n) {
  if (n <= 0) return EmptyData();
  int32_t capacity, room;
  if (n < 512) {
    capacity = n < 64 ? 64 : n < 128 ? 128 : n < 256 ? 256 : 512;
    room = capacity + 1;
  } else {
    int64_t grown = int64_t(n) * 12 / 10;
    if (grown + 1 > INT32_MAX / 2) throw std::bad_alloc();
    capacity = int32_t(grown - 1);
    room = int32_t(grown + 1);
  }
  auto* data = static_cast<BGStringData*>(::operator new(sizeof(BGStringData) + size_t(room) * sizeof(BGChar)));
  data->fRefCount = 1;
  data->fLength = n;
  data->fCapacity = capacity;
  data->Data()[n] = 0;
  return data;
}

void BGString::Release(BGStringData* data) {
  if (data == EmptyData() || data->fRefCount < 0) return;
  if (data->fRefCount-- <= 1) ::operator delete(data);
}

void BGString::Release() {
  Release(_Data());
  fChars = EmptyData()->Data();
}

void BGString::_Adopt(BGStringData* data) { fChars = data->Data(); }

BGString::BGString() : fChars(EmptyData()->Data()) {}

BGString::BGString(const BGString& other) : fChars(EmptyData()->Data()) {
  BGStringData* d = other._Data();
  if (d->fRefCount >= 0) {
    ++d->fRefCount;
    fChars = other.fChars;
  } else if (d != EmptyData()) {
    AssignCopy(Length(other.fChars), other.fChars);
  }
}

BGString::BGString(const BGChar* zeroTerminated) : fChars(EmptyData()->Data()) {
  AssignCopy(Length(zeroTerminated), zeroTerminated);
}

BGString::BGString(const char* macBytes) : fChars(EmptyData()->Data()) {
  if (macBytes) FromMacBytes(macBytes, int32_t(std::strlen(macBytes)));
}

BGString::~BGString() { Release(_Data()); }

BGString& BGString::operator=(const BGString& other) {
  if (fChars == other.fChars) return *this;
  BGStringData* mine = _Data();
  BGStringData* theirs = other._Data();
  if ((mine->fRefCount < 0 && mine != EmptyData()) || theirs->fRefCount < 0) {
    AssignCopy(theirs->fRefCount < 0 ? Length(other.fChars) : theirs->fLength, other.fChars);
  } else {
    Release();
    ++theirs->fRefCount;
    fChars = other.fChars;
  }
  return *this;
}

BGString& BGString::operator=(const BGChar* zeroTerminated) {
  AssignCopy(Length(zeroTerminated), zeroTerminated);
  return *this;
}

BGString& BGString::operator=(BGChar c) {
  AssignCopy(1, &c);
  return *this;
}

void BGString::FromUniBlock(const BGChar* units, int32_t n) { AssignCopy(n > 0 ? n : 0, units); }

void BGString::FromMacBytes(const char* bytes, int32_t n) {
  if (n <= 0) {
    Empty();
    return;
  }
  AllocBeforeWrite(2 * n + 40);
  const VUniToMacConverter* converter = GetDefaultUniToMacConverter();
  const auto* in = reinterpret_cast<const unsigned char*>(bytes);
  auto* out = reinterpret_cast<UniChar*>(fChars);
  if (converter) {
    converter->Mac2Uni(in, out, out + 2 * n + 40, n);
  } else {
    for (int32_t i = 0; i < n; ++i) *out++ = in[i];  // no tables: bytes as Latin-1
  }
  _Data()->fLength = int32_t(out - reinterpret_cast<UniChar*>(fChars));
  fChars[_Data()->fLength] = 0;
}

void BGString::FromAnsiBytes(const char* bytes, int32_t n) {
  if (n <= 0) {
    Empty();
    return;
  }
  AllocBeforeWrite(2 * n + 40);
  const VUniToMacConverter* converter = GetDefaultUniToMacConverter();
  const auto* in = reinterpret_cast<const unsigned char*>(bytes);
  auto* out = reinterpret_cast<UniChar*>(fChars);
  if (converter) {
    converter->Ansi2Uni(in, out, out + 2 * n + 40, n);
  } else {
    for (int32_t i = 0; i < n; ++i) *out++ = in[i];
  }
  _Data()->fLength = int32_t(out - reinterpret_cast<UniChar*>(fChars));
  fChars[_Data()->fLength] = 0;
}

void BGString::Empty() {
  BGStringData* d = _Data();
  if (d == EmptyData()) return;
  if (d->fRefCount < 0) {  // a block that is never freed keeps its buffer
    d->fLength = 0;
    fChars[0] = 0;
    return;
  }
  Release();
}

void BGString::CopyBeforeWrite() {
  BGStringData* d = _Data();
  if (d->fRefCount > 1) {
    BGStringData* copy = AllocBuffer(d->fLength);
    std::memcpy(copy->Data(), fChars, size_t(d->fLength + 1) * sizeof(BGChar));
    Release(d);
    _Adopt(copy);
  }
}

void BGString::AllocBeforeWrite(int32_t n) {
  BGStringData* d = _Data();
  if (d != EmptyData() && d->fRefCount <= 1 && d->fCapacity >= n) return;
  Release();
  _Adopt(AllocBuffer(n));
}

BGString BGString::AllocCopy(int32_t count, int32_t start, int32_t extra) const {
  BGString s;
  if (count + extra == 0) return s;
  s._Adopt(AllocBuffer(count + extra));
  std::memcpy(s.fChars, fChars + start, size_t(count) * sizeof(BGChar));
  s._Data()->fLength = count;
  s.fChars[count] = 0;
  return s;
}

void BGString::AssignCopy(int32_t n, const BGChar* units) {
  if (n <= 0) {
    Empty();
    return;
  }
  // The source may live in this string's own block: copy it aside first.
  std::vector<BGChar> source(units, units + n);
  AllocBeforeWrite(n);
  std::memcpy(fChars, source.data(), size_t(n) * sizeof(BGChar));
  _Data()->fLength = n;
  fChars[n] = 0;
}

void BGString::ConcatCopy(int32_t count1, const BGChar* units1, int32_t count2, const BGChar* units2) {
  int32_t n = count1 + count2;
  if (n == 0) return;
  BGStringData* d = AllocBuffer(n);
  std::memcpy(d->Data(), units1, size_t(count1) * sizeof(BGChar));
  std::memcpy(d->Data() + count1, units2, size_t(count2) * sizeof(BGChar));
  d->Data()[n] = 0;
  _Adopt(d);
}

void BGString::ConcatInPlace(int32_t n, const BGChar* units) {
  if (n <= 0) return;
  BGStringData* d = _Data();
  if (d != EmptyData() && d->fRefCount <= 1 && d->fLength + n <= d->fCapacity) {
    std::memmove(fChars + d->fLength, units, size_t(n) * sizeof(BGChar));
    d->fLength += n;
    fChars[d->fLength] = 0;
    return;
  }
  BGString result;
  result.ConcatCopy(d->fLength, fChars, n, units);
  *this = result;
}

BGString operator+(const BGString& a, const BGString& b) {
  BGString s;
  s.ConcatCopy(a.GetLength(), a.fChars, b.GetLength(), b.fChars);
  return s;
}

BGString& BGString::operator+=(const BGString& other) {
  BGString keep(other);  // appending a string to itself
  ConcatInPlace(keep.GetLength(), keep.fChars);
  return *this;
}

BGString& BGString::operator+=(BGChar c) {
  ConcatInPlace(1, &c);
  return *this;
}

BGString& BGString::operator+=(const char* ansi) {
  BGString s;
  if (ansi) s.FromAnsiBytes(ansi, int32_t(std::strlen(ansi)));
  return *this += s;
}

int32_t BGString::Find(char c, int32_t start) const {
  if (start < 0) start = 0;
  for (int32_t i = start; i < GetLength(); ++i)
    if (fChars[i] == BGChar(uint8_t(c))) return i;
  return -1;
}

int32_t BGString::FindNoCase(const BGString& sub, int32_t start) const {
  int32_t len = GetLength();
  if (start < 0) start = 0;
  if (start > len) return -1;
  if (sub.IsEmpty()) return 0;
  if (start == len) return -1;
  const VCollator* collator = LegacyIntlSettings::Current().GetMgr()->GetCollator();
  VIndex at = collator->FindString(reinterpret_cast<const UniChar*>(fChars + start), len - start,
                                   reinterpret_cast<const UniChar*>(sub.fChars), sub.GetLength(), false);
  return at < 0 ? -1 : start + at;
}

const BGChar* BGString::BGstrstr(const BGChar* text, const BGChar* sub) {
  if (!sub || !sub[0]) return text;
  if (!text || !text[0]) return nullptr;
  std::u16string_view t = View(text, Length(text));
  size_t at = t.find(View(sub, Length(sub)));
  return at == std::u16string_view::npos ? nullptr : text + at;
}

int32_t BGString::FindTag(int32_t start, const BGString& name, int32_t* tagLength, bool closing, int32_t* number,
                          bool comment) const {
  BGString pattern(comment ? reinterpret_cast<const BGChar*>(u"<!--") : reinterpret_cast<const BGChar*>(u"<"));
  if (closing) pattern += BGChar('/');
  pattern += name;
  if (tagLength) *tagLength = 0;
  if (number) *number = 0;
  const int32_t len = GetLength();
  for (int32_t from = start;;) {
    int32_t at = FindNoCase(pattern, from);
    if (at < 0) return -1;
    int32_t i = at + pattern.GetLength();
    int32_t value = 0;
    bool ok = true, semicolon = false;
    while (i < len) {
      BGChar c = fChars[i];
      if (c == ';') {
        if (semicolon) {
          ok = false;
          break;
        }
        semicolon = true;
      } else if (c >= '0' && c <= '9') {
        if (!semicolon) {  // a digit right behind the name makes another name
          ok = false;
          break;
        }
        if (value < 100000000) value = value * 10 + (c - '0');
      } else {
        break;
      }
      ++i;
    }
    if (ok) {
      if (comment) {
        ok = i + 2 < len && fChars[i] == '-' && fChars[i + 1] == '-' && fChars[i + 2] == '>';
        i += 2;  // onto the ">"
      } else {
        ok = i < len && fChars[i] == '>';
      }
    }
    if (ok) {
      if (tagLength) *tagLength = i - at + 1;
      if (number) *number = value;
      return at;
    }
    from = at + 1;
  }
}

int32_t BGString::FindTagContent(int32_t start, const BGString& name, int32_t* number, BGString& content,
                                 bool comment) const {
  content.Empty();
  int32_t openLength;
  int32_t open = FindTag(start, name, &openLength, false, number, comment);
  if (open < 0) return -1;
  int32_t closeLength;
  int32_t close = FindTag(open + openLength, name, &closeLength, true, nullptr, comment);
  if (close < 0) return -2;
  content = Mid(open + openLength, close - open - openLength);
  return close + closeLength;
}

BGString BGString::Mid(int32_t start, int32_t count) const {
  if (start < 0) start = 0;
  if (count < 0) count = 0;
  int32_t len = GetLength();
  if (start > len) return BGString();
  if (count > len - start) count = len - start;
  if (start == 0 && count == len) return *this;
  return AllocCopy(count, start, 0);
}

BGString BGString::Left(int32_t n) const {
  if (n < 0) n = 0;
  if (n >= GetLength()) return *this;
  return AllocCopy(n, 0, 0);
}

BGString BGString::Right(int32_t n) const {
  if (n < 0) n = 0;
  if (n >= GetLength()) return *this;
  return AllocCopy(n, GetLength() - n, 0);
}

int32_t BGString::Insert(int32_t index, BGChar c) {
  int32_t len = GetLength();
  if (index < 0) index = 0;
  if (index > len) index = len;
  CopyBeforeWrite();
  BGStringData* d = _Data();
  if (d == EmptyData() || d->fLength + 1 > d->fCapacity || d->fRefCount < 0) {
    BGString grown = AllocCopy(len, 0, 1);
    grown._Data()->fLength = len;
    *this = grown;
    d = _Data();
  }
  std::memmove(fChars + index + 1, fChars + index, size_t(len - index + 1) * sizeof(BGChar));
  fChars[index] = c;
  d->fLength = len + 1;
  return d->fLength;
}

int32_t BGString::Delete(int32_t index, int32_t count) {
  int32_t len = GetLength();
  if (index < 0) index = 0;
  if (count < 1 || index >= len) return len;
  if (count > len - index) count = len - index;
  CopyBeforeWrite();
  std::memmove(fChars + index, fChars + index + count, size_t(len - index - count + 1) * sizeof(BGChar));
  _Data()->fLength = len - count;
  return len;
}

int32_t BGString::Replace(const BGChar* oldText, const BGChar* newText) {
  int32_t oldLength = Length(oldText), newLength = Length(newText);
  if (oldLength == 0) return 0;
  // The whole length is searched, so that texts holding 0 units are replaced throughout.
  std::u16string_view text = View(fChars, GetLength()), what = View(oldText, oldLength);
  std::u16string result;
  int32_t count = 0;
  size_t from = 0;
  for (size_t at; (at = text.find(what, from)) != std::u16string_view::npos; from = at + what.size(), ++count) {
    result.append(text.substr(from, at - from));
    result.append(View(newText, newLength));
  }
  if (count == 0) return 0;
  result.append(text.substr(from));
  AssignCopy(int32_t(result.size()), reinterpret_cast<const BGChar*>(result.data()));
  return count;
}

int32_t BGString::Replace(const char* oldMac, const char* newMac) {
  BGString o(oldMac), n(newMac);
  return Replace(o.fChars, n.fChars);
}

void BGString::TrimLeft() {
  int32_t i = 0, len = GetLength();
  while (i < len && std::iswspace(wint_t(fChars[i]))) ++i;
  if (i > 0) Delete(0, i);
}

void BGString::ToMacPString(unsigned char* pstring, int32_t size) const {
  if (!pstring || size <= 0) return;
  if (size > 256) size = 256;
  pstring[0] = 0;
  const VUniToMacConverter* converter = GetDefaultUniToMacConverter();
  if (!converter) return;
  const auto* in = reinterpret_cast<const UniChar*>(fChars);
  unsigned char* out = pstring + 1;
  converter->Uni2Mac(in, out, pstring + size, GetLength());
  pstring[0] = uint8_t(out - (pstring + 1));
}

}  // namespace q7
