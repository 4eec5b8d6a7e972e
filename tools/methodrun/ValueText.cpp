#include "tools/methodrun/ValueText.h"

#include <cstdio>

#include "language/code/tokens/TokenStrings.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/dates/Datum.h"
#include "language/values/pointers/ILanguageContext.h"
#include "language/values/pointers/VQ7Pointer.h"
#include "platform/bedrock/json/VJSONArray.h"
#include "platform/bedrock/json/VJSONObject.h"
#include "platform/bedrock/json/VJSONWriter.h"

namespace q7::methodrun {

namespace {

void AppendEscaped(const vkit::VString& text, size_t count, std::string& out) {
  vkit::VString head;
  text.GetSubString(1, vkit::VIndex(count), head);
  for (char c : head.ToUTF8()) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (uint8_t(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02X", unsigned(uint8_t(c)));
          out += buf;
        } else {
          out += c;
        }
    }
  }
}

std::string QuotedText(const vkit::VString& text) {
  const size_t length = size_t(text.GetLength());
  size_t shown = length > kMaxShownCharacters ? kMaxShownCharacters : length;
  // A cut never splits a surrogate pair.
  if (shown < length && shown > 0 && (text.View()[shown - 1] & 0xFC00) == 0xD800) --shown;
  std::string out = "\"";
  AppendEscaped(text, shown, out);
  out += '"';
  if (length > kMaxShownCharacters) out += "... (" + std::to_string(length) + " characters)";
  return out;
}

std::string RealText(double r) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", r);
  return buf;
}

std::string DateText(const datum& d) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "!%04d-%02d-%02d!", int(d.year), int(d.month), int(d.day));
  return buf;
}

std::string TimeText(sLONG seconds) {
  char buf[40];
  const char* sign = seconds < 0 ? "-" : "";
  const long long s = seconds < 0 ? -(long long)seconds : seconds;
  std::snprintf(buf, sizeof buf, "?%s%02lld:%02lld:%02lld?", sign, s / 3600, s / 60 % 60, s % 60);
  return buf;
}

std::string PointerText(const champvar& value) {
  const VQ7Pointer* p = VQ7Pointer::FromCell(value);
  if (!p) return "->?";
  if (!p->IsVariable()) {
    std::string out("->[table ");
    out += std::to_string(p->GetTableNo());
    out += ']';
    if (p->GetFieldNo()) {
      out += " field ";
      out += std::to_string(p->GetFieldNo());
    }
    return out;
  }
  vkit::VString name;
  TokenStringToVString(p->GetTokenName(), name);
  std::string out = "->";
  if (p->GetScope() == kScopeLocal) out += "$";
  else if (p->GetScope() == kScopeInterprocess) out += "<>";
  out += name.ToUTF8();
  // Element pointers show their index (-1: the whole variable).
  for (sLONG index : {p->GetIndex1(), p->GetIndex2()}) {
    if (index == -1) continue;
    out += '{';
    out += std::to_string(index);
    out += '}';
  }
  return out;
}

std::string JSONText(const champvar& value) {
  vkit::VJSONWriter writer;
  vkit::VString text;
  vkit::VError err = vkit::VE_OK;
  if (value.GetKind() == kCV_Object) {
    if (!value.GetObject()) return "null";
    err = writer.StringifyObject(value.GetObject(), text);
  } else {
    if (!value.GetCollection()) return "null";
    err = writer.StringifyArray(value.GetCollection(), text);
  }
  if (err != vkit::VE_OK) return "<unwritable: " + std::to_string(err) + ">";
  const std::string utf8 = text.ToUTF8();
  if (utf8.size() > 4 * kMaxShownCharacters) {
    return utf8.substr(0, 4 * kMaxShownCharacters) + "... (" + std::to_string(utf8.size()) + " bytes)";
  }
  return utf8;
}

std::string ArrayText(const champvar& value) {
  const sLONG count = value.GetCount();
  std::string out = "[";
  const sLONG shown = count > kMaxShownElements ? kMaxShownElements : count;
  for (sLONG i = 1; i <= shown; ++i) {
    if (i > 1) out += ", ";
    champvar element;
    bool owned = false;
    if (GetArrayCVElem(value, i, -1, element, owned, false) == 0) out += FormatValue(element);
    else out += "?";
    if (owned) effcv(element);
  }
  if (count > shown) out += ", ... (" + std::to_string(count) + " elements)";
  out += "]";
  return out;
}

}  // namespace

std::string FormatValue(const champvar& value) {
  switch (value.GetKind()) {
    case kCV_Undefined: return "undefined";
    case kCV_Null: return "null";
    case kCV_Short: return std::to_string(value.GetShort());
    case kCV_Long: return std::to_string(value.GetLong());
    case kCV_Long8: return std::to_string(value.GetLong8());
    case kCV_Real: return RealText(double(value.GetReal()));
    case kCV_Real35: {
      Real r = 0;
      return CVToReal(value, &r, false) ? RealText(double(r)) : "<real>";
    }
    case kCV_Boolean: return value.GetBool() ? "True" : "False";
    case kCV_Date: return DateText(value.GetDate());
    case kCV_Time: return TimeText(value.GetLong());
    case kCV_Object:
    case kCV_Collection: return JSONText(value);
    case kCV_Pointer: return PointerText(value);
    case kCV_Picture:
    case kCV_LegacyPicture: return "<picture>";
    case kCV_Blob: return "<blob of " + std::to_string(value.GetBlobSize()) + " bytes>";
    default: break;
  }
  if (IsArrayKind(value.GetKind())) return ArrayText(value);
  vkit::VString text;
  if (CVToString(value, text)) return QuotedText(text);
  return "<value of kind " + std::to_string(int(value.GetKind())) + ">";
}

}  // namespace q7::methodrun
