// Legacy colour numbers: 0 to 7 are eight basic colours, 256 + n is entry n of the
// legacy palette, 1000 (foreground) and 1001 (background) the automatic colours, which
// become the long colours -1 and -2. An RGB long is 0x00RRGGBB.
#pragma once

#include <cstdint>

namespace q7 {

struct RGBColor {
  uint16_t red;
  uint16_t green;
  uint16_t blue;
};

// A 16-bit entry count (256) and 256 entries, as the legacy format stores them.
struct LegacyPalette {
  int16_t fCount;
  RGBColor fEntries[256];
};

// 0x00RRGGBB from the high bytes of the components.
int32_t RGB2Long(const RGBColor* color);
// A pair of legacy colour numbers as RGB longs (automatic colours -1 and -2).
void OldCol2New(short fore, short back, int32_t* foreRGB, int32_t* backRGB);
// The legacy palette.
const LegacyPalette& GetGlobalPalette();

}  // namespace q7
