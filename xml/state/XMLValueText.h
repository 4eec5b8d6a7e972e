// The XML text of language values and back, under an option set: texts as they are,
// reals and integers in decimal, Booleans "true"/"false", dates and times in the XML form
// the date and time encodings choose, BLOBs and pictures in Base64 (with "data:;base64,"
// when the data-prefix option is on and the caller allows it).
#pragma once

#include "language/engine/arguments/VDataSource.h"
#include "language/engine/context/RuntimeLink.h"
#include "xml/state/VXMLSettings.h"

namespace q7 {

// The value's XML text; false, the text untouched, for kinds that have none.
bool CvToText(const champvar& cell, vkit::VString& outText, bool prefixAllowed, const VXMLSettings& settings,
              bool blobAsText);
// Argument n read as XML text.
bool GetXMLTextParam(runtimeq7Link* link, vkit::sLONG n, vkit::VString& outText, bool prefixAllowed,
                     const VXMLSettings& settings, bool blobAsText);
// Stores the text into the target, converted to the kind it keeps; kinds that take no
// text are left as they are.
void SetTextParam(const vkit::VString& text, VDataSource* target);
void SetTextParam(const vkit::VString& text, champvar& cell);
void SetTextParam(const vkit::VString& text, runtimeq7Link* link, vkit::sLONG n);

}  // namespace q7
