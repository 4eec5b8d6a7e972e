#include "formeditor/VLayoutObjectDrawingSpec.h"
#include "language/values/runtime/LegacyColors.h"

namespace q7 {

void OldCol2New(short fore, short back, VLayoutObjectDrawingSpec& spec) {
  int32_t foreRGB = 0, backRGB = 0;
  OldCol2New(fore, back, &foreRGB, &backRGB);
  if (fore == 1000) spec.fForeColor.SetSpecialColor(VQ7Color::kAutomatic);
  else spec.fForeColor.FromQ7LongColor(foreRGB);
  if (back == 1001) spec.fBackColor.SetSpecialColor(VQ7Color::kAutomatic);
  else spec.fBackColor.FromQ7LongColor(backRGB);
}

}  // namespace q7
