#include "commands/TextCommands.h"

#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/context/VDBLanguageRoot.h"
#include "language/values/arrays/TextChars.h"
#include "language/values/cell/ValueCell.h"

namespace q7 {

namespace {

bool _IsUnicodeMode(runtimeq7Link* link) {
  VDBLanguageContext* context = GetLinkContext(link);
  return context && context->GetRoot() && context->GetRoot()->IsUnicode();
}

}  // namespace

// Length: UTF-16 code units in the Unicode language mode, bytes of the legacy text
// otherwise.
void do_longueur(runtimeq7Link* link) {
  const bool unicode = _IsUnicodeMode(link);
  sLONG length = 0;
  int err;
  if (const champvar* cell = GetValueArgument(link, 1)) {
    err = GetCVCharLength(*cell, length, unicode);  // read where it is: texts can be long
  } else {
    champvar value;
    value.fKind = kCV_Undefined;
    GetParamCV(link, 1, value);
    err = GetCVCharLength(value, length, unicode);
    effcv(value);
  }
  if (err != kDS_OK) {
    ReportDataSourceError(link, err, unicode ? kCV_Unicode : kCV_Text);
    length = 0;
  }
  returnLong(link, length);
}

}  // namespace q7
