// An array element as text for display.
#pragma once

#include "language/values/cell/ChampVar.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class VDBLanguageContext;

// The element's text: Unicode and legacy texts as they are; Booleans as the parts of a
// "true;false" format or the localized words; numbers as their text; pictures and BLOBs
// by data size ("<NULL>" without data); objects and other kinds empty. An index outside
// 0 to n leaves the text empty.
void GetStringFromArrayWithFormat(const champvar& array, sLONG index, vkit::VString& outText, sWORD dateFormat,
                                  const vkit::VString& format, VDBLanguageContext* context);

}  // namespace q7
