#include "platform/bedrock/json/VJSONImporterBuilder.h"

#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/bedrock/json/VJSONArray.h"
#include "platform/bedrock/json/VJSONImporter.h"
#include "platform/bedrock/json/VJSONObject.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace vkit {

namespace od = simdjson::ondemand;

namespace {

// Capacity above which the per-thread parser gives its memory back after use.
constexpr size_t kKeepParserCapacity = size_t(64) << 20;
// Size above which each of the walk's stacks is given back after use.
constexpr size_t kKeepStackBytes = size_t(16) << 20;

inline bool IsJSONSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Bytes copied as they stand inside a string: printable ASCII but the quote and backslash.
struct PlainTable {
  bool f[256];
  constexpr PlainTable() : f() {
    for (int c = 0x20; c < 0x80; ++c) f[c] = (c != '"' && c != '\\');
  }
};
constexpr PlainTable kPlain;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

struct VJSONImporterBuilder::Walker {
  VJSONImporterBuilder& fOwner;
  od::document& fDoc;
  const char* fEnd;
  // The working memory of a walk, kept by the thread from one parse to the next: growing
  // it anew each time would free large blocks mid-parse, and the allocator answers those by
  // giving the top of its heap back to the system, only to fault it in again.
  struct Stacks {
    // The string being decoded (kept at its full size; the decoder tracks the text's end).
    std::u16string fScratch;
    // Members and elements are gathered on stacks shared by every level and then moved into
    // containers of the exact size, which spares the growth reallocations of each object
    // and array. The walk refers to them by index, as deeper levels may move them.
    std::vector<VJSONObject::Property> fMembers;
    std::vector<VJSONValue> fElements;
  };
  Stacks& fStacks;
  std::u16string& fScratch = fStacks.fScratch;
  std::vector<VJSONObject::Property>& fMembers = fStacks.fMembers;
  std::vector<VJSONValue>& fElements = fStacks.fElements;

  VError Fail(VError err, const char* at, std::string reason) { return fOwner._Fail(err, at, std::move(reason)); }

  VError FailSimdjson(simdjson::error_code code) {
    const char* at = nullptr;
    if (fDoc.current_location().get(at) != simdjson::SUCCESS) at = nullptr;
    VError err = (code == simdjson::DEPTH_ERROR) ? VE_JSON_TOO_DEEP : VE_JSON_PARSE;
    return Fail(err, at, simdjson::error_message(code));
  }

  // Room for at least 16 more units at d in fScratch; returns the (possibly moved) d.
  char16_t* ScratchRoom(char16_t* d) {
    size_t used = size_t(d - fScratch.data());
    if (fScratch.size() - used >= 16) return d;
    fScratch.resize(std::max<size_t>(fScratch.size() * 2, 256));
    return fScratch.data() + used;
  }

  // Unescapes the string whose text starts at start (after the opening quote) into fScratch;
  // *outLength is its length in units and *outAfter points past the closing quote.
  VError DecodeString(const char* start, size_t* outLength, const char** outAfter) {
    const auto* p = reinterpret_cast<const uint8_t*>(start);
    const auto* end = reinterpret_cast<const uint8_t*>(fEnd);
    char16_t* d = ScratchRoom(fScratch.data());
    for (;; d = ScratchRoom(d)) {
#if defined(__SSE2__)
      if (end - p >= 16) {
        // Sixteen bytes at a time: widened and stored as they are, then the first one that is
        // not printable ASCII (a quote, backslash, control or multi-byte lead) is handled.
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i zero = _mm_setzero_si128();
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 8), _mm_unpackhi_epi8(v, zero));
        // Signed comparison: bytes from 0x80 up count as below 0x20 too.
        const __m128i special = _mm_or_si128(_mm_cmplt_epi8(v, _mm_set1_epi8(0x20)),
                                             _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')),
                                                          _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))));
        const unsigned mask = unsigned(_mm_movemask_epi8(special));
        if (mask == 0) {
          p += 16;
          d += 16;
          continue;
        }
        const unsigned skip = unsigned(__builtin_ctz(mask));
        p += skip;
        d += skip;
      }
#endif
      if (p >= end) return Fail(VE_JSON_PARSE, start, "unterminated string");
      uint8_t c = *p;
      if (kPlain.f[c]) {
        *d++ = char16_t(c);
        ++p;
        continue;
      }
      if (c == '"') {
        *outLength = size_t(d - fScratch.data());
        *outAfter = reinterpret_cast<const char*>(p + 1);
        return VE_OK;
      }
      if (c == '\\') {
        if (end - p < 2) return Fail(VE_JSON_PARSE, reinterpret_cast<const char*>(p), "unterminated string");
        char e = char(p[1]);
        p += 2;
        switch (e) {
          case '"': *d++ = u'"'; break;
          case '\\': *d++ = u'\\'; break;
          case '/': *d++ = u'/'; break;
          case 'b': *d++ = u'\b'; break;
          case 'f': *d++ = u'\f'; break;
          case 'n': *d++ = u'\n'; break;
          case 'r': *d++ = u'\r'; break;
          case 't': *d++ = u'\t'; break;
          case 'u': {
            int v = 0;
            for (int i = 0; i < 4; ++i) {
              int h = (p + i < end) ? HexValue(char(p[i])) : -1;
              if (h < 0) return Fail(VE_JSON_PARSE, reinterpret_cast<const char*>(p - 2), "bad \\u escape");
              v = (v << 4) | h;
            }
            p += 4;
            *d++ = char16_t(v);  // surrogates pair up (or not) as the text says
            break;
          }
          default:
            return Fail(VE_JSON_PARSE, reinterpret_cast<const char*>(p - 2), "bad escape in string");
        }
        continue;
      }
      if (c < 0x20) return Fail(VE_JSON_PARSE, reinterpret_cast<const char*>(p), "control character in string");
      // A multi-byte UTF-8 sequence; simdjson has checked that the whole text is valid UTF-8.
      char32_t cp;
      int extra;
      if (c >= 0xF0) { cp = c & 0x07; extra = 3; }
      else if (c >= 0xE0) { cp = c & 0x0F; extra = 2; }
      else { cp = c & 0x1F; extra = 1; }
      if (end - p <= extra) return Fail(VE_JSON_PARSE, reinterpret_cast<const char*>(p), "truncated UTF-8");
      for (int i = 1; i <= extra; ++i) cp = (cp << 6) | (p[i] & 0x3F);
      p += extra + 1;
      if (cp >= 0x10000) {
        cp -= 0x10000;
        d[0] = char16_t(0xD800 + (cp >> 10));
        d[1] = char16_t(0xDC00 + (cp & 0x3FF));
        d += 2;
      } else {
        *d++ = char16_t(cp);
      }
    }
  }

  // The decoded string as a text of its own (one allocation of the exact size).
  VString ScratchText(size_t length) const { return VString(std::u16string(fScratch.data(), length)); }

  VError String(const char* start, VJSONValue& out, const char** outAfter = nullptr) {
    const char* after;
    size_t length;
    VError err = DecodeString(start, &length, &after);
    if (err != VE_OK) return err;
    if (outAfter) *outAfter = after;
    out = VJSONValue(ScratchText(length));
    return VE_OK;
  }

  // A number token, checked against the JSON grammar and read as a double.
  VError Number(std::string_view token, VJSONValue& out) {
    const char* begin = token.data();
    const char* end = begin + token.size();
    while (end > begin && IsJSONSpace(end[-1])) --end;
    const char* p = begin;
    bool negative = (p < end && *p == '-');
    if (negative) ++p;
    const char* digits = p;
    if (p < end && *p == '0') {
      ++p;
    } else if (p < end && *p >= '1' && *p <= '9') {
      while (p < end && *p >= '0' && *p <= '9') ++p;
    } else {
      return Fail(VE_JSON_PARSE, begin, "bad number");
    }
    const size_t intDigits = size_t(p - digits);
    bool plainInteger = true;
    if (p < end && *p == '.') {
      plainInteger = false;
      ++p;
      const char* f = p;
      while (p < end && *p >= '0' && *p <= '9') ++p;
      if (p == f) return Fail(VE_JSON_PARSE, begin, "bad number");
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
      plainInteger = false;
      ++p;
      if (p < end && (*p == '+' || *p == '-')) ++p;
      const char* x = p;
      while (p < end && *p >= '0' && *p <= '9') ++p;
      if (p == x) return Fail(VE_JSON_PARSE, begin, "bad number");
    }
    if (p != end) return Fail(VE_JSON_PARSE, begin, "bad number");

    if (plainInteger && intDigits <= 15) {  // exact in a double
      sLONG8 v = 0;
      for (const char* d = digits; d < end; ++d) v = v * 10 + (*d - '0');
      Real r = Real(v);
      out = VJSONValue(negative ? -r : r);
      return VE_OK;
    }
    Real r = 0;
    auto [ptr, ec] = std::from_chars(begin, end, r);
    if (ec == std::errc::result_out_of_range) {
      // Beyond the range of a double: infinity when too large, zero when too small.
      r = _IsHuge(digits, end) ? std::numeric_limits<Real>::infinity() : 0.0;
      if (negative) r = -r;
    } else if (ec != std::errc() || ptr != end) {
      return Fail(VE_JSON_PARSE, begin, "bad number");
    }
    out = VJSONValue(r);
    return VE_OK;
  }

  // Whether a well-formed number that overflowed a double is large (rather than tiny):
  // its decimal magnitude is the position of the first significant digit plus the exponent.
  static bool _IsHuge(const char* p, const char* end) {
    sLONG8 magnitude = 0;
    bool seenSignificant = false;
    bool inFraction = false;
    for (; p < end && *p != 'e' && *p != 'E'; ++p) {
      if (*p == '.') { inFraction = true; continue; }
      if (!seenSignificant) {
        if (*p != '0') { seenSignificant = true; if (!inFraction) ++magnitude; }
        else if (inFraction) --magnitude;
      } else if (!inFraction) {
        ++magnitude;
      }
    }
    if (p < end) {
      sLONG8 exp = 0;
      bool negExp = false;
      ++p;
      if (*p == '+' || *p == '-') negExp = (*p++ == '-');
      for (; p < end && exp < 100000; ++p) exp = exp * 10 + (*p - '0');
      magnitude += negExp ? -exp : exp;
    }
    return magnitude > 0;
  }

  // A scalar document: the token, then nothing but white space.
  VError RootScalar(std::string_view token, VJSONValue& out) {
    const char* begin = token.data();
    const char* tokenEnd = begin + token.size();
    const char* after = tokenEnd;
    VError err = VE_OK;
    if (*begin == '"') {
      err = String(begin + 1, out, &after);
    } else {
      const char* e = tokenEnd;
      while (e > begin && IsJSONSpace(e[-1])) --e;
      std::string_view word(begin, size_t(e - begin));
      if (word == "true") out = VJSONValue(true);
      else if (word == "false") out = VJSONValue(false);
      else if (word == "null") out = VJSONValue(JSON_null);
      else err = Number(token, out);
    }
    if (err != VE_OK) return err;
    for (const char* p = after; p < fEnd; ++p)
      if (!IsJSONSpace(*p)) return Fail(VE_JSON_PARSE, p, "unexpected content after the value");
    return VE_OK;
  }

  VError Value(od::value v, VJSONValue& out, sLONG depth) {
    od::json_type type;
    if (auto e = v.type().get(type)) return FailSimdjson(e);
    switch (type) {
      case od::json_type::object: {
        if (depth >= VJSONImporter::kMaxDepth) return FailSimdjson(simdjson::DEPTH_ERROR);
        od::object object;
        if (auto e = v.get_object().get(object)) return FailSimdjson(e);
        const size_t base = fMembers.size();
        for (auto fieldResult : object) {
          od::field field;
          if (auto e = std::move(fieldResult).get(field)) return FailSimdjson(e);
          const char* keyAfter;
          size_t keyLength;
          VError err = DecodeString(field.key().raw(), &keyLength, &keyAfter);
          if (err != VE_OK) return err;
          VString name = ScratchText(keyLength);
          VJSONValue member;
          if ((err = Value(field.value(), member, depth + 1)) != VE_OK) return err;
          fMembers.push_back(VJSONObject::Property{std::move(name), std::move(member), 1});
        }
        VRefPtr<VJSONObject> result = AdoptRef(new VJSONObject);
        result->_AdoptFresh(fMembers.data() + base, fMembers.data() + fMembers.size());
        fMembers.resize(base);
        out = VJSONValue(result.Get());
        return VE_OK;
      }
      case od::json_type::array: {
        if (depth >= VJSONImporter::kMaxDepth) return FailSimdjson(simdjson::DEPTH_ERROR);
        od::array array;
        if (auto e = v.get_array().get(array)) return FailSimdjson(e);
        const size_t base = fElements.size();
        for (auto elementResult : array) {
          od::value element;
          if (auto e = std::move(elementResult).get(element)) return FailSimdjson(e);
          VJSONValue item;
          VError err = Value(element, item, depth + 1);
          if (err != VE_OK) return err;
          fElements.push_back(std::move(item));
        }
        VRefPtr<VJSONArray> result = AdoptRef(new VJSONArray);
        result->_AdoptFresh(fElements.data() + base, fElements.data() + fElements.size());
        fElements.resize(base);
        out = VJSONValue(result.Get());
        return VE_OK;
      }
      case od::json_type::number:
        return Number(v.raw_json_token(), out);
      case od::json_type::string: {
        od::raw_json_string raw;
        if (auto e = v.get_raw_json_string().get(raw)) return FailSimdjson(e);
        return String(raw.raw(), out);
      }
      case od::json_type::boolean: {
        bool b;
        if (auto e = v.get_bool().get(b)) return FailSimdjson(e);
        out = VJSONValue(b);
        return VE_OK;
      }
      case od::json_type::null: {
        bool isNull = false;
        if (auto e = v.is_null().get(isNull)) return FailSimdjson(e);
        if (!isNull) return FailSimdjson(simdjson::INCORRECT_TYPE);
        out = VJSONValue(JSON_null);
        return VE_OK;
      }
    }
    return FailSimdjson(simdjson::INCORRECT_TYPE);
  }
};

VError VJSONImporterBuilder::_Fail(VError err, const char* at, std::string reason) {
  if (fErrorOffset < 0 && fReason.empty()) {
    fErrorOffset = (at && at >= fData && at <= fData + fSize) ? sLONG8(at - fData) : -1;
    fReason = std::move(reason);
  }
  return err;
}

VError VJSONImporterBuilder::Build(VJSONValue& out) {
  thread_local od::parser tParser;
  // The walk checks the nesting itself; the parser only needs to allow a little more.
  if (tParser.capacity() < fSize || tParser.max_depth() < size_t(VJSONImporter::kMaxDepth) + 2) {
    if (auto e = tParser.allocate(std::max<size_t>(fSize, 4096), size_t(VJSONImporter::kMaxDepth) + 2))
      return _Fail(VE_MEMORY_FULL, nullptr, simdjson::error_message(e));
  }
  thread_local Walker::Stacks tStacks;
  VError err = VE_OK;
  {
    od::document doc;
    if (auto e = tParser.iterate(simdjson::padded_string_view(fData, fSize, fSize + simdjson::SIMDJSON_PADDING))
                     .get(doc)) {
      err = _Fail(e == simdjson::DEPTH_ERROR ? VE_JSON_TOO_DEEP : VE_JSON_PARSE, nullptr, simdjson::error_message(e));
    } else {
      Walker walker{*this, doc, fData + fSize, tStacks};
      bool scalar = false;
      if (auto e = doc.is_scalar().get(scalar)) {
        err = walker.FailSimdjson(e);
      } else if (scalar) {
        std::string_view token;
        if (auto e = doc.raw_json_token().get(token)) err = walker.FailSimdjson(e);
        else err = walker.RootScalar(token, out);
      } else {
        od::value root;
        if (auto e = doc.get_value().get(root)) err = walker.FailSimdjson(e);
        else err = walker.Value(root, out, 0);
        const char* rest = nullptr;
        // At the end, the document has no current location; anything left is an error.
        if (err == VE_OK && doc.current_location().get(rest) == simdjson::SUCCESS)
          err = _Fail(VE_JSON_PARSE, rest, "unexpected content after the value");
      }
    }
  }
  if (tParser.capacity() > kKeepParserCapacity) tParser = od::parser();
  // A failed walk leaves what it gathered on the stacks.
  tStacks.fMembers.clear();
  tStacks.fElements.clear();
  if (tStacks.fMembers.capacity() * sizeof(VJSONObject::Property) > kKeepStackBytes)
    std::vector<VJSONObject::Property>().swap(tStacks.fMembers);
  if (tStacks.fElements.capacity() * sizeof(VJSONValue) > kKeepStackBytes) std::vector<VJSONValue>().swap(tStacks.fElements);
  if (tStacks.fScratch.size() * sizeof(char16_t) > kKeepStackBytes) std::u16string().swap(tStacks.fScratch);
  if (err != VE_OK) out.SetUndefined();
  return err;
}

}  // namespace vkit
