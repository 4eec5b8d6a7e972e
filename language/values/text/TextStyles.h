// Legacy text attributes to and from the toolbox's: justification codes and alignment,
// QuickDraw style bytes and font faces.
#pragma once

#include "platform/bedrock/kernel/VTypes.h"

namespace q7 {

// Legacy codes 8, 9, 10, 11 give justification 0, 2, 0, 1; any other gives 7 without
// useDefault, and with it 0 (2 when the application's default layout is right-to-left
// but its main window is not).
vkit::sLONG ObjTextJustToVKITJustification(short legacy, bool useDefault, bool defaultLayoutRToL = false,
                                           bool mainWindowRToL = false);
vkit::sLONG JustificationToAlign(vkit::sLONG justification);
vkit::sLONG AlignToJustification(vkit::sLONG alignment);

// Style bits: 0 bold, 1 italic, 2 underline, 3 outline, 4 shadow, 5 condense, 6 extend.
// Face bits: 0 italic, 1 bold, 2 underline, 3 extend, 4 condense, 5 shadow, 6 outline.
vkit::uBYTE VFontFaceToStyle(vkit::uLONG face);
vkit::uLONG StyleToFontFace(vkit::uBYTE style);

}  // namespace q7
