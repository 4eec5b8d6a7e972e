#include "language/values/text/TextStyles.h"

namespace q7 {

using namespace vkit;

namespace {
// Face bit i goes to style bit kFaceToStyle[i].
constexpr int kFaceToStyle[7] = {1, 0, 2, 6, 5, 4, 3};
}  // namespace

sLONG ObjTextJustToVKITJustification(short legacy, bool useDefault, bool defaultLayoutRToL, bool mainWindowRToL) {
  switch (legacy) {
    case 8: return 0;
    case 9: return 2;
    case 10: return 0;
    case 11: return 1;
    default: break;
  }
  if (!useDefault) return 7;
  return (defaultLayoutRToL && !mainWindowRToL) ? 2 : 0;
}

sLONG JustificationToAlign(sLONG justification) {
  switch (justification) {
    case 1: return 0;
    case 2: return 2;
    case 3: return 1;
    case 4: return 7;
    case 5: return 3;
    default: return 7;
  }
}

sLONG AlignToJustification(sLONG alignment) {
  switch (alignment) {
    case 0: return 1;
    case 1: return 3;
    case 2: return 2;
    case 3: return 5;
    default: return 0;
  }
}

uBYTE VFontFaceToStyle(uLONG face) {
  uBYTE style = 0;
  for (int i = 0; i < 7; ++i)
    if (face & (1u << i)) style |= uBYTE(1u << kFaceToStyle[i]);
  return style;
}

uLONG StyleToFontFace(uBYTE style) {
  uLONG face = 0;
  for (int i = 0; i < 7; ++i)
    if (style & (1u << kFaceToStyle[i])) face |= 1u << i;
  return face;
}

}  // namespace q7
