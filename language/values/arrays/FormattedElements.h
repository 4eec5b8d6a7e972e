// An array element as text for display.
#pragma once

#include "language/values/cell/ChampVar.h"
#include "language/values/numbers/NamedFormats.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class ILanguageContext;

// The element's text: Unicode and legacy texts as they are; numbers as their text, dates
// by the date format number dateFormat and times as durations by the same number, each
// then shown through the display format (numbers by the number format engine, dates and
// times by the alphanumeric one; a "|name" format is first looked up in formats);
// Booleans as the parts of a "true;false" format or the localized words; pictures and
// BLOBs by data size through the localized size formats ("<NULL>" without data); objects
// and other kinds empty. An index outside 0 to n leaves the text empty.
void GetStringFromArrayWithNamedFormats(const champvar& array, sLONG index, vkit::VString& outText, sWORD dateFormat,
                                        const vkit::VString& format, const NamedFormats* formats);
// The same, a named format's text that is a string-list reference (":list,item") taking
// its localized text through the context (transformat_sub with a context).
void GetStringFromArrayWithNamedFormats(const champvar& array, sLONG index, vkit::VString& outText, sWORD dateFormat,
                                        const vkit::VString& format, const NamedFormats* formats,
                                        ILanguageContext* context);
// The same with the named formats of a language context (none: "|name" formats show no
// format).
void GetStringFromArrayWithFormat(const champvar& array, sLONG index, vkit::VString& outText, sWORD dateFormat,
                                  const vkit::VString& format, ILanguageContext* context);

}  // namespace q7
