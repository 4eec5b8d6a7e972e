#include "platform/bedrock/json/VJSONWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/json/VJSONArray.h"
#include "platform/bedrock/json/VJSONObject.h"

namespace vkit {

namespace {

constexpr char16_t kHex[] = u"0123456789abcdef";

inline bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

void AppendUnicodeEscape(char16_t c, std::u16string& out) {
  const char16_t esc[6] = {u'\\', u'u', kHex[c >> 12], kHex[(c >> 8) & 15], kHex[(c >> 4) & 15], kHex[c & 15]};
  out.append(esc, 6);
}

}  // namespace

void VJSONWriter::AppendNumber(Real n, std::u16string& out) {
  if (!std::isfinite(n)) {
    out.append(u"null");
    return;
  }
  char buf[32];
  char* end;
  // Small integers (the common case) are cheaper through the integer conversion.
  if (n >= -9007199254740992.0 && n <= 9007199254740992.0 && n == Real(sLONG8(n)) && !(n == 0 && std::signbit(n)))
    end = std::to_chars(buf, buf + sizeof buf, sLONG8(n)).ptr;
  else
    end = std::to_chars(buf, buf + sizeof buf, n).ptr;
  for (char* p = buf; p < end; ++p) out.push_back(char16_t(*p));
}

void VJSONWriter::AppendString(std::u16string_view text, std::u16string& out) const {
  const bool escapeSlash = (fOptions & kJSONWriterEscapeSlash) != 0;
  out.reserve(out.size() + text.size() + 2);
  out.push_back(u'"');
  const char16_t* p = text.data();
  const char16_t* end = p + text.size();
  const char16_t* run = p;  // start of the characters copied as they stand
  while (p < end) {
    char16_t c = *p;
    if (c >= 0x20 && c != u'"' && c != u'\\' && c != u'/' && !IsSurrogate(c)) {
      ++p;
      continue;
    }
    if (c == u'/' && !escapeSlash) {
      ++p;
      continue;
    }
    if (IsSurrogate(c) && c <= 0xDBFF && p + 1 < end && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
      p += 2;  // a well-formed pair
      continue;
    }
    out.append(run, size_t(p - run));
    switch (c) {
      case u'"': out.append(u"\\\""); break;
      case u'\\': out.append(u"\\\\"); break;
      case u'/': out.append(u"\\/"); break;
      case u'\b': out.append(u"\\b"); break;
      case u'\f': out.append(u"\\f"); break;
      case u'\n': out.append(u"\\n"); break;
      case u'\r': out.append(u"\\r"); break;
      case u'\t': out.append(u"\\t"); break;
      default: AppendUnicodeEscape(c, out); break;  // other control characters, lone surrogates
    }
    run = ++p;
  }
  out.append(run, size_t(end - run));
  out.push_back(u'"');
}

void VJSONWriter::_NewLine(std::u16string& out, sLONG level) const {
  out.push_back(u'\n');
  out.append(size_t(std::max<sLONG>(level, 0)), u'\t');
}

VError VJSONWriter::_Enter(const void* container) {
  if (std::find(fVisiting.begin(), fVisiting.end(), container) != fVisiting.end()) return VE_JSON_CYCLE;
  if (sLONG(fVisiting.size()) >= kMaxDepth) return VE_JSON_TOO_DEEP;
  fVisiting.push_back(container);
  return VE_OK;
}

VError VJSONWriter::_Value(const VJSONValue& value, std::u16string& out) {
  switch (value.GetType()) {
    case JSON_null: case JSON_undefined: out.append(u"null"); return VE_OK;
    case JSON_false: out.append(u"false"); return VE_OK;
    case JSON_true: out.append(u"true"); return VE_OK;
    case JSON_number: AppendNumber(value.GetNumber(), out); return VE_OK;
    case JSON_string: AppendString(value.GetString().View(), out); return VE_OK;
    case JSON_object: return _Object(value.GetObject(), out);
    case JSON_array: return _Array(value.GetArray(), out);
  }
  return VE_OK;
}

VError VJSONWriter::_Object(const VJSONObject* object, std::u16string& out) {
  if (!object) {
    out.append(u"null");
    return VE_OK;
  }
  VError err = _Enter(object);
  if (err != VE_OK) return err;
  if (object->IJSON_Stringify(*this, out, err)) {
    _Leave();
    return err;
  }
  const bool pretty = IsPrettyPrint();
  out.push_back(u'{');
  ++fLevel;
  bool first = true;
  for (const VJSONObject::Property& p : *object) {
    if (p.fValue.IsUndefined()) continue;
    if (!first) out.push_back(u',');
    first = false;
    if (pretty) _NewLine(out, fLevel);
    AppendString(p.fName.View(), out);
    out.push_back(u':');
    if (pretty) out.push_back(u' ');
    if ((err = _Value(p.fValue, out)) != VE_OK) break;
  }
  --fLevel;
  if (pretty && !first && err == VE_OK) _NewLine(out, fLevel);
  out.push_back(u'}');
  _Leave();
  return err;
}

VError VJSONWriter::_Array(const VJSONArray* array, std::u16string& out) {
  if (!array) {
    out.append(u"null");
    return VE_OK;
  }
  VError err = _Enter(array);
  if (err != VE_OK) return err;
  const bool pretty = IsPrettyPrint();
  out.push_back(u'[');
  ++fLevel;
  bool first = true;
  for (const VJSONValue& v : *array) {
    if (!first) out.push_back(u',');
    first = false;
    if (pretty) _NewLine(out, fLevel);
    if ((err = _Value(v, out)) != VE_OK) break;
  }
  --fLevel;
  if (pretty && !first && err == VE_OK) _NewLine(out, fLevel);
  out.push_back(u']');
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

VError VJSONWriter::AppendValue(const VJSONValue& value, std::u16string& out) { return _Value(value, out); }

VError VJSONWriter::StringifyValue(const VJSONValue& value, VString& out) {
  if (value.IsUndefined()) {
    out.Clear();
    return (fOptions & kJSONWriterStrict) ? ThrowError(VE_JSON_NO_TEXT) : VE_OK;
  }
  std::u16string text;
  if (value.IsString()) text.reserve(size_t(value.GetString().GetLength()) + 8);
  else if (value.IsObject() || value.IsArray()) text.reserve(256);
  VError err = _Value(value, text);
  return _Finish(err, text, out);
}

VError VJSONWriter::StringifyObject(const VJSONObject* object, VString& out) {
  std::u16string text;
  text.reserve(256);
  VError err = _Object(object, text);
  return _Finish(err, text, out);
}

VError VJSONWriter::StringifyArray(const VJSONArray* array, VString& out) {
  std::u16string text;
  text.reserve(256);
  VError err = _Array(array, text);
  return _Finish(err, text, out);
}

void VJSONWriter::InsertIndentString(VString& text) const {
  if (!IsPrettyPrint()) return;
  std::u16string indent;
  _NewLine(indent, fLevel);
  text.StdForModify().insert(0, indent);
}

void VJSONWriter::AppendIndentString(VString& text) const {
  if (!IsPrettyPrint()) return;
  _NewLine(text.StdForModify(), fLevel - 1);
}

}  // namespace vkit
