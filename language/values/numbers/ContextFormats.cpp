#include "language/values/numbers/ContextFormats.h"

#include "language/values/numbers/NamedFormats.h"
#include "language/values/numbers/NumberFormat.h"
#include "language/values/pointers/ILanguageContext.h"
#include "language/values/text/LegacyText.h"

namespace q7 {

using vkit::VString;

namespace {
const NamedFormats* FormatsOf(const ILanguageContext* context) {
  return context ? context->GetNamedFormats() : nullptr;
}
}  // namespace

void transformat(ILanguageContext* context, VString& text, sLONG kind) {
  transformat_sub(context, FormatsOf(context), text, kind);
}

void transformat(ILanguageContext* context, unsigned char* pascalText, sLONG kind) {
  if (!pascalText || pascalText[0] == 0 || pascalText[1] < 0x20) return;
  VString text = MacPStringToVString(pascalText);
  transformat(context, text, kind);
  VStringToMacPString(text, pascalText, 81);
}

void TransUsing(ILanguageContext* context, VString& text, const VString& format, const double* value) {
  TransUsing(text, format, value, FormatsOf(context), context);
}

}  // namespace q7
