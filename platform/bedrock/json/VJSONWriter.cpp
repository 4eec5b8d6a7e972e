#include "platform/bedrock/json/VJSONWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <typeinfo>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/json/VJSONArray.h"
#include "platform/bedrock/json/VJSONObject.h"

namespace vkit {

// Text is staged in a small buffer on the stack and appended to the string a block at a
// time: each token checks for room once and then stores through a plain pointer.
class VJSONWriter::Sink {
 public:
  // The most room one token may ask for.
  static constexpr size_t kMaxRoom = 8192;

  explicit Sink(std::u16string& text) : fText(text) {}
  ~Sink() { Flush(); }
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;

  // At least n (<= kMaxRoom) free units; SetEnd or Advance once written.
  char16_t* Room(size_t n) {
    if (n > size_t(fStage + kMaxRoom - fEnd)) Flush();
    return fEnd;
  }
  void SetEnd(char16_t* end) { fEnd = end; }
  void Advance(size_t n) { fEnd += n; }
  void Put(char16_t c) { *Room(1) = c, ++fEnd; }
  void Put(const char16_t* text, size_t n) {
    std::memcpy(Room(n), text, n * sizeof(char16_t));
    fEnd += n;
  }
  void Flush() {
    fText.append(fStage, size_t(fEnd - fStage));
    fEnd = fStage;
  }
  // The string with all written so far, for code that appends to it directly.
  std::u16string& Text() {
    Flush();
    return fText;
  }

 private:
  std::u16string& fText;
  char16_t fStage[kMaxRoom];
  char16_t* fEnd = fStage;
};

namespace {

constexpr char16_t kHex[] = u"0123456789abcdef";

inline bool IsSurrogate(char16_t c) { return (c & 0xF800) == 0xD800; }

// Units copied as they stand: not a control character, quote, backslash, slash or surrogate.
inline bool IsPlain(char16_t c) { return c >= 0x20 && c != u'"' && c != u'\\' && c != u'/' && !IsSurrogate(c); }

// A string is escaped by chunks, so that the room asked for (the worst case, a \u escape for
// each unit) stays within what the sink gives.
constexpr size_t kStringChunk = 1024;

}  // namespace

void VJSONWriter::_String(std::u16string_view text, Sink& out) const {
  const bool escapeSlash = (fOptions & kJSONWriterEscapeSlash) != 0;
  const char16_t* p = text.data();
  const char16_t* const end = p + text.size();
  out.Put(u'"');
  while (p < end) {
    const char16_t* const stop = p + std::min(size_t(end - p), kStringChunk);
    char16_t* d = out.Room(size_t(stop - p) * 6 + 1);
    while (p < stop) {
#if defined(__SSE2__)
      if (stop - p >= 8) {
        // Eight units at a time: stored as they are, then the first one needing care is found.
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i control =
            _mm_cmplt_epi16(_mm_xor_si128(v, _mm_set1_epi16(short(0x8000))), _mm_set1_epi16(short(0x8020)));
        const __m128i marks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16(u'"')),
                                                        _mm_cmpeq_epi16(v, _mm_set1_epi16(u'\\'))),
                                           _mm_cmpeq_epi16(v, _mm_set1_epi16(u'/')));
        const __m128i surrogate =
            _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xF800))), _mm_set1_epi16(short(0xD800)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v);
        const unsigned mask = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(control, marks), surrogate)));
        if (mask == 0) {
          p += 8;
          d += 8;
          continue;
        }
        const unsigned skip = unsigned(__builtin_ctz(mask)) / 2;
        p += skip;
        d += skip;
      }
#endif
      const char16_t c = *p;
      if (IsPlain(c) || (c == u'/' && !escapeSlash)) {
        *d++ = c;
        ++p;
        continue;
      }
      if (c >= 0xD800 && c <= 0xDBFF && p + 1 < end && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
        d[0] = c;  // a well-formed pair
        d[1] = p[1];
        d += 2;
        p += 2;
        continue;
      }
      ++p;
      char16_t e;
      switch (c) {
        case u'"': e = u'"'; break;
        case u'\\': e = u'\\'; break;
        case u'/': e = u'/'; break;
        case u'\b': e = u'b'; break;
        case u'\f': e = u'f'; break;
        case u'\n': e = u'n'; break;
        case u'\r': e = u'r'; break;
        case u'\t': e = u't'; break;
        default: e = 0; break;  // other control characters and lone surrogates
      }
      d[0] = u'\\';
      if (e) {
        d[1] = e;
        d += 2;
      } else {
        d[1] = u'u';
        d[2] = kHex[c >> 12];
        d[3] = kHex[(c >> 8) & 15];
        d[4] = kHex[(c >> 4) & 15];
        d[5] = kHex[c & 15];
        d += 6;
      }
    }
    out.SetEnd(d);
  }
  out.Put(u'"');
}

namespace {

// A tree is written in one pass over memory that is scattered: asking early for what the
// next values point to lets those loads overlap instead of each waiting for the last.
inline void Prefetch(const void* p) {
  if (p) __builtin_prefetch(p);
}

// The number's text in ASCII; returns its end.
char* FormatNumber(Real n, char* buf, char* bufEnd) {
  if (!std::isfinite(n)) return std::copy_n("null", 4, buf);
  // Small integers (the common case) are cheaper through the integer conversion.
  if (n >= -9007199254740992.0 && n <= 9007199254740992.0 && n == Real(sLONG8(n)) && !(n == 0 && std::signbit(n)))
    return std::to_chars(buf, bufEnd, sLONG8(n)).ptr;
  return std::to_chars(buf, bufEnd, n).ptr;
}

}  // namespace

void VJSONWriter::AppendNumber(Real n, std::u16string& out) {
  char buf[32];
  char* end = FormatNumber(n, buf, buf + sizeof buf);
  for (char* p = buf; p < end; ++p) out.push_back(char16_t(*p));
}

void VJSONWriter::AppendString(std::u16string_view text, std::u16string& out) const {
  Sink sink(out);
  _String(text, sink);
}

void VJSONWriter::_NewLine(Sink& out, sLONG level) const {
  out.Put(u'\n');
  for (size_t tabs = size_t(std::max<sLONG>(level, 0)); tabs > 0;) {
    const size_t n = std::min(tabs, Sink::kMaxRoom);
    std::fill_n(out.Room(n), n, u'\t');
    out.Advance(n);
    tabs -= n;
  }
}

VError VJSONWriter::_Enter(const void* container) {
  if (std::find(fVisiting.begin(), fVisiting.end(), container) != fVisiting.end()) return VE_JSON_CYCLE;
  if (sLONG(fVisiting.size()) >= kMaxDepth) return VE_JSON_TOO_DEEP;
  fVisiting.push_back(container);
  return VE_OK;
}

VError VJSONWriter::_Value(const VJSONValue& value, Sink& out) {
  switch (value.GetType()) {
    case JSON_null: case JSON_undefined: out.Put(u"null", 4); return VE_OK;
    case JSON_false: out.Put(u"false", 5); return VE_OK;
    case JSON_true: out.Put(u"true", 4); return VE_OK;
    case JSON_number: {
      char buf[32];
      char* end = FormatNumber(value.GetNumber(), buf, buf + sizeof buf);
      char16_t* d = out.Room(sizeof buf);
      for (char* p = buf; p < end; ++p) *d++ = char16_t(*p);
      out.SetEnd(d);
      return VE_OK;
    }
    case JSON_string: _String(value.GetString().View(), out); return VE_OK;
    case JSON_object: return _Object(value.GetObject(), out);
    case JSON_array: return _Array(value.GetArray(), out);
  }
  return VE_OK;
}

VError VJSONWriter::_Object(const VJSONObject* object, Sink& out) {
  if (!object) {
    out.Put(u"null", 4);
    return VE_OK;
  }
  VError err = _Enter(object);
  if (err != VE_OK) return err;
  // Plain objects (nearly all) have nothing of their own to write.
  if (typeid(*object) != typeid(VJSONObject) && object->IJSON_Stringify(*this, out.Text(), err)) {
    _Leave();
    return err;
  }
  for (const VJSONObject::Property& p : *object) Prefetch(p.fValue._Shared());
  const bool pretty = IsPrettyPrint();
  out.Put(u'{');
  ++fLevel;
  bool first = true;
  for (const VJSONObject::Property& p : *object) {
    if (p.fValue.IsUndefined()) continue;
    if (!first) out.Put(u',');
    first = false;
    if (pretty) _NewLine(out, fLevel);
    _String(p.fName.View(), out);
    if (pretty) out.Put(u": ", 2);
    else out.Put(u':');
    if ((err = _Value(p.fValue, out)) != VE_OK) break;
  }
  --fLevel;
  if (pretty && !first && err == VE_OK) _NewLine(out, fLevel);
  out.Put(u'}');
  _Leave();
  return err;
}

VError VJSONWriter::_Array(const VJSONArray* array, Sink& out) {
  if (!array) {
    out.Put(u"null", 4);
    return VE_OK;
  }
  VError err = _Enter(array);
  if (err != VE_OK) return err;
  const bool pretty = IsPrettyPrint();
  out.Put(u'[');
  ++fLevel;
  bool first = true;
  const VJSONValue* const values = array->GetCount() > 0 ? &*array->begin() : nullptr;
  const size_t count = size_t(array->GetCount());
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < std::min(count, kAhead); ++i) Prefetch(values[i]._Shared());
  for (size_t i = 0; i < count; ++i) {
    const VJSONValue& v = values[i];
    if (i + kAhead < count) Prefetch(values[i + kAhead]._Shared());
    // Its header has arrived by now: ask for the members of an object a few places on.
    if (i + kAhead / 2 < count) {
      if (const VJSONObject* o = values[i + kAhead / 2].GetObject(); o && !o->IsEmpty()) Prefetch(&*o->begin());
    }
    if (!first) out.Put(u',');
    first = false;
    if (pretty) _NewLine(out, fLevel);
    if ((err = _Value(v, out)) != VE_OK) break;
  }
  --fLevel;
  if (pretty && !first && err == VE_OK) _NewLine(out, fLevel);
  out.Put(u']');
  _Leave();
  return err;
}

VError VJSONWriter::_Finish(VError err, std::u16string& text, VString& out) {
  if (err != VE_OK) {
    fVisiting.clear();
    out.Clear();
    return ThrowError(err);
  }
  out.StdForModify().swap(text);
  return VE_OK;
}

VError VJSONWriter::AppendValue(const VJSONValue& value, std::u16string& out) {
  Sink sink(out);
  return _Value(value, sink);
}

VError VJSONWriter::StringifyValue(const VJSONValue& value, VString& out) {
  if (value.IsUndefined()) {
    out.Clear();
    return (fOptions & kJSONWriterStrict) ? ThrowError(VE_JSON_NO_TEXT) : VE_OK;
  }
  std::u16string text;
  if (value.IsString()) text.reserve(size_t(value.GetString().GetLength()) + 8);
  VError err;
  {
    Sink sink(text);
    err = _Value(value, sink);
  }
  return _Finish(err, text, out);
}

VError VJSONWriter::StringifyObject(const VJSONObject* object, VString& out) {
  std::u16string text;
  VError err;
  {
    Sink sink(text);
    err = _Object(object, sink);
  }
  return _Finish(err, text, out);
}

VError VJSONWriter::StringifyArray(const VJSONArray* array, VString& out) {
  std::u16string text;
  VError err;
  {
    Sink sink(text);
    err = _Array(array, sink);
  }
  return _Finish(err, text, out);
}

void VJSONWriter::InsertIndentString(VString& text) const {
  if (!IsPrettyPrint()) return;
  std::u16string indent(1, u'\n');
  indent.append(size_t(std::max<sLONG>(fLevel, 0)), u'\t');
  text.StdForModify().insert(0, indent);
}

void VJSONWriter::AppendIndentString(VString& text) const {
  if (!IsPrettyPrint()) return;
  std::u16string& s = text.StdForModify();
  s.push_back(u'\n');
  s.append(size_t(std::max<sLONG>(fLevel - 1, 0)), u'\t');
}

}  // namespace vkit
