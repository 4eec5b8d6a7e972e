#include "forms/drawing/VQ7Color.h"

namespace q7 {

void VQ7Color::FromQ7LongColor(int32_t value) {
  if (value < 0) {
    fSpecial = int16_t(uint16_t(uint32_t(value)));
    fRGB = 0;
  } else {
    fSpecial = 0;
    fRGB = uint32_t(value) & 0x00FFFFFFu;
  }
}

}  // namespace q7
