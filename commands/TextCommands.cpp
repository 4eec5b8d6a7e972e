#include "commands/TextCommands.h"

#include "commands/CommandArguments.h"

#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/context/VDBLanguageRoot.h"
#include "language/values/arrays/TextChars.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/dates/DateFormat.h"
#include "language/values/dates/DurationFormat.h"
#include "language/values/numbers/ContextFormats.h"
#include "language/values/numbers/NumberParsing.h"
#include "language/values/numbers/NumberText.h"
#include "platform/bedrock/time/VDuration.h"

namespace q7 {

// Length: UTF-16 code units in the Unicode language mode, bytes of the legacy text
// otherwise.
void do_longueur(runtimeq7Link* link) {
  const bool unicode = IsUnicodeMode(link);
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

// String: the text of a value by its kind, with an optional format.
void do_chaine(runtimeq7Link* link) {
  const uint8_t kind = GetParamKind(link, 1);
  vkit::VString text, format;
  const bool formatted = GetStringOptParam(link, 2, format) && !format.IsEmpty();
  switch (kind) {
    case kCV_String:
    case kCV_StrFix:
    case kCV_Text:
    case kCV_Unicode: GetStringParam(link, 1, text); break;
    case kCV_Real:
    case kCV_Short:
    case kCV_Long:
    case kCV_Long8: {
      const Real value = GetRealParam(link, 1);
      if (kind == kCV_Real) strreel(value, text);
      else text = vkit::VString(std::to_string(sLONG8(value)).c_str());
      if (formatted) TransUsing(GetLinkContext(link), text, format, kind == kCV_Real ? &value : nullptr);
      break;
    }
    case kCV_Date: {
      datum date;
      GetDateParam(link, 1, date);
      sLONG style = 1, seconds = 0;
      if (HasArgument(link, 2)) style = GetLongParam(link, 2);
      GetLongOptParam(link, 3, seconds);
      FormatQ7Date(date, int(seconds), int(style), text);
      break;
    }
    case kCV_Time: {
      sLONG style = 1;
      if (HasArgument(link, 2)) style = GetLongParam(link, 2);
      FormatVDuration(vkit::VDuration(sLONG8(GetTimeParam(link, 1)) * 1000), style, text);
      break;
    }
    case kCV_Boolean: text = vkit::VString(GetBoolParam(link, 1) ? "True" : "False"); break;
    case kCV_Null: text = vkit::VString("null"); break;
    default: zsyntax(54, link); return;
  }
  returnString(link, text);
}

// Num: a text parsed as a number (argument 2 names the decimal separator), a number as it
// is, a Boolean as 1 or 0.
void do_num(runtimeq7Link* link) {
  const uint8_t kind = GetParamKind(link, 1);
  Real value = 0;
  if (kind == kCV_Text || kind == kCV_Unicode || kind == kCV_String || kind == kCV_StrFix) {
    vkit::VString separator;
    GetStringOptParam(link, 2, separator);
    value = EvalReal(GetStringParamOrEmpty(link, 1), separator.IsEmpty() ? vkit::UniChar(0) : separator[0]);
  } else if (kind == kCV_Boolean) {
    value = GetBoolParam(link, 1) ? 1 : 0;
  } else {
    value = GetRealParam(link, 1);
  }
  returnReal(link, value);
}

}  // namespace q7
