#include "language/values/text/ASCIIText.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "language/values/legacy/LocalizedTexts.h"
#include "language/values/runtime/MacHandles.h"
#include "platform/bedrock/streams/Base64Coder.h"

namespace q7 {

using namespace vkit;

namespace {

inline UniChar Fold(UniChar c) { return (c >= 'A' && c <= 'Z') ? UniChar(c + 32) : c; }

std::u16string Widen(const char* s) {
  std::u16string w;
  if (s)
    for (; *s; ++s) w += UniChar(uint8_t(*s));
  return w;
}

sLONG ZeroLength(const UniChar* s) {
  sLONG n = 0;
  if (s)
    while (s[n]) ++n;
  return n;
}

bool Equal(const UniChar* a, sLONG la, const UniChar* b, sLONG lb) {
  if (!a || !b || la == 0 || la != lb) return false;
  for (sLONG i = 0; i < la; ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

}  // namespace

bool EqualASCIIString(const VString& a, const VString& b) {
  return Equal(a.GetCPointer(), a.GetLength(), b.GetCPointer(), b.GetLength());
}

bool EqualASCIIString(const VString& a, const char* b) {
  if (!b) return false;
  std::u16string w = Widen(b);
  return Equal(a.GetCPointer(), a.GetLength(), w.data(), sLONG(w.size()));
}

bool EqualASCIIString(const UniChar* a, const char* b) {
  if (!a || !b) return false;
  std::u16string w = Widen(b);
  return Equal(a, ZeroLength(a), w.data(), sLONG(w.size()));
}

sLONG _FindASCIIUniCString(const UniChar* text, sLONG textLength, const UniChar* pattern, sLONG patternLength,
                           bool exactCase) {
  if (patternLength <= 0) return 1;
  if (!text || patternLength > textLength) return 0;
  auto fold = [exactCase](UniChar c) { return exactCase ? c : Fold(c); };
  std::vector<sLONG> failure;
  try {
    failure.resize(size_t(patternLength) + 1);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  failure[0] = -1;
  for (sLONG i = 0, k = -1; i < patternLength;) {
    while (k >= 0 && fold(pattern[k]) != fold(pattern[i])) k = failure[size_t(k)];
    failure[size_t(++i)] = ++k;
  }
  for (sLONG i = 0, k = 0; i < textLength; ++i) {
    while (k >= 0 && fold(pattern[k]) != fold(text[i])) k = failure[size_t(k)];
    if (++k == patternLength) return i - patternLength + 2;
  }
  return 0;
}

sLONG FindASCIIString(const VString& text, const VString& pattern) {
  return _FindASCIIUniCString(text.GetCPointer(), text.GetLength(), pattern.GetCPointer(), pattern.GetLength(), false);
}

sLONG FindASCIIString(const VString& text, const char* pattern) {
  std::u16string w = Widen(pattern);
  return _FindASCIIUniCString(text.GetCPointer(), text.GetLength(), w.data(), sLONG(w.size()), false);
}

sLONG FindASCIIString(const UniChar* text, const char* pattern) {
  std::u16string w = Widen(pattern);
  return _FindASCIIUniCString(text, ZeroLength(text), w.data(), sLONG(w.size()), false);
}

namespace {

// A new block holding the bytes; null when it cannot be made.
char** _NewBlock(const std::string& bytes) {
  if (bytes.size() > size_t(kMaxBlockSize)) return nullptr;
  char** block = nouvhandle(int(bytes.size()));
  if (block && !bytes.empty()) std::memcpy(*block, bytes.data(), bytes.size());
  return block;
}

}  // namespace

char** Base64Encode(char** block, bool) {
  sLONG size = GetHandleSize(block);
  if (size <= 0) return nouvhandle(0);
  std::string text;
  if (!Base64Coder::Encode(*block, VSize(size), text, 0)) return nullptr;
  return _NewBlock(text);
}

char** Base64Decode(char** block) {
  sLONG size = GetHandleSize(block);
  if (size <= 0) return nouvhandle(0);
  std::string bytes;
  if (!Base64Coder::Decode(std::string_view(*block, size_t(size)), bytes, eBase64_Lenient)) return nullptr;
  return _NewBlock(bytes);
}

void GetApplicationResourceString(short list, short item, VString& outText, const char* fallback) {
  VString text;
  gs(text, list, item);
  if (!text.IsEmpty())
    outText = text;
  else if (fallback)
    outText = VString(fallback);
}

}  // namespace q7
