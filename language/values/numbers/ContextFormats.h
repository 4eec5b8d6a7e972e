// The format operations with a language context: the named formats and the separator
// setting come from the context's database. A null context, or one whose database gives
// no formats, means no named formats.
#pragma once

#include "language/values/cell/ChampVar.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class ILanguageContext;

// Expands a named format and translates separators for a value kind (transformat_sub).
void transformat(ILanguageContext* context, vkit::VString& text, sLONG kind);
// Pascal-string form (legacy code page, room for 80 characters): skipped when the string is
// empty or begins with a character below U+0020; the result is cut to 80 characters.
void transformat(ILanguageContext* context, unsigned char* pascalText, sLONG kind);
// Applies a number format to a number text in place, named formats from the context.
void TransUsing(ILanguageContext* context, vkit::VString& text, const vkit::VString& format,
                const double* value = nullptr);

}  // namespace q7
