// Named formats ("|" followed by a name) and the translation of "." and "," written in
// numeric formats into the system's separators.
#pragma once

#include <map>

#include "platform/bedrock/text/VString.h"

namespace q7 {

class ILanguageContext;

// What the format code needs of a database: its list of named entry filters and formats
// and its "period_and_commas_in_numerics" setting. The database fills one from its
// filter manager; the overloads taking a language context come with the context.
struct NamedFormats {
  std::map<vkit::VString, vkit::VString> fFormats;
  bool fPeriodAndCommasInNumerics = false;

  bool Find(const vkit::VString& name, vkit::VString& outFormat) const;
};

// Expands a named format and translates separators for a value kind (5 undefined, or a
// numeric kind). Nothing without formats, for an empty text or one whose first character
// is below U+0020. An unknown name empties the text.
void transformat_sub(const NamedFormats* formats, vkit::VString& text, vkit::sLONG kind);
// The same with a language context: after the name is expanded, a string-list reference
// (":list,item") is replaced by its localized text (getstrstr).
void transformat_sub(ILanguageContext* context, const NamedFormats* formats, vkit::VString& text,
                     vkit::sLONG kind);
// The expansion of a named format text with kind 5; empty without formats or when the
// list is empty.
vkit::VString findstyle(const NamedFormats* formats, const vkit::VString& name);
// The localized list of ready-made number formats: 74, or 82 with the separator setting.
short GetNumFormatsResID(const NamedFormats* formats);

}  // namespace q7
