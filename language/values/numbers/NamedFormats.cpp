#include "language/values/numbers/NamedFormats.h"

#include "language/values/numbers/StringListReference.h"
#include "language/values/text/LegacyIntlSettings.h"

namespace q7 {

using namespace vkit;

namespace {

// The numeric value kinds of the value cell: real, 16-, 32- and 64-bit integers.
bool IsNumericalKind(sLONG kind) { return kind == 1 || kind == 8 || kind == 9 || kind == 25; }

bool KeepsTranslating(UniChar c) {
  return c == ' ' || c == ';' || c == '0' || c == '#' || c == '^' || c == '*';
}

}  // namespace

bool NamedFormats::Find(const VString& name, VString& outFormat) const {
  auto it = fFormats.find(name);
  if (it == fFormats.end()) return false;
  outFormat = it->second;
  return true;
}

void transformat_sub(const NamedFormats* formats, VString& text, sLONG kind) {
  transformat_sub(nullptr, formats, text, kind);
}

void transformat_sub(ILanguageContext* context, const NamedFormats* formats, VString& text, sLONG kind) {
  if (!formats || text.IsEmpty() || text[0] < 0x20) return;
  if (text.GetLength() >= 2 && text[0] == '|') {
    VString value;
    if (formats->Find(text.GetSubString(2, text.GetLength() - 1), value))
      text = value;
    else
      text.Clear();
  }
  getstrstr(context, text);
  if ((kind != 5 && !IsNumericalKind(kind)) || !formats->fPeriodAndCommasInNumerics) return;
  const LegacyIntlSettings& intl = LegacyIntlSettings::Current();
  const std::u16string& in = text.Std();
  VString out;
  bool translating = true;
  for (size_t i = 0; i < in.size(); ++i) {
    UniChar c = in[i];
    if (translating && c == ',') {
      out.AppendString(intl.fThousandsSeparator);
      continue;
    }
    if (translating && c == '.') {
      // The fraction part of a section is never translated: copy it up to the next ";".
      out.AppendString(intl.fDecimalSeparator);
      size_t end = in.find(u';', i + 1);
      end = end == std::u16string::npos ? in.size() : end + 1;
      out.AppendUniChars(in.data() + i + 1, VIndex(end - i - 1));
      i = end - 1;
      translating = true;
      continue;
    }
    out.AppendUniChar(c);
    translating = KeepsTranslating(c);
  }
  text = out;
}

VString findstyle(const NamedFormats* formats, const VString& name) {
  VString text(name);
  if (!formats || formats->fFormats.empty()) return VString();
  transformat_sub(formats, text, 5);
  return text;
}

short GetNumFormatsResID(const NamedFormats* formats) {
  return (formats && formats->fPeriodAndCommasInNumerics) ? 82 : 74;
}

}  // namespace q7
