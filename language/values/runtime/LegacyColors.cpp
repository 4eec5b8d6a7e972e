#include "language/values/runtime/LegacyColors.h"

#include <array>

namespace q7 {

namespace {

constexpr int32_t kBasicColors[8] = {0x000000, 0xFFFFFF, 0xDD0806, 0x008011,
                                     0x0000D4, 0x02ABEA, 0xF20884, 0xFCF305};

// Entries 0 to 15 and 240 to 255 are the legacy format's; between them a 6×6×6 colour
// cube (16 to 231) and eight greys (232 to 239).
LegacyPalette _MakePalette() {
  LegacyPalette p{};
  p.fCount = 256;
  const RGBColor first[16] = {
      {0xFFFF, 0xFFFF, 0xFFFF}, {0xFFFF, 0xFFFF, 0}, {0xFFFF, 0x6666, 0}, {0xEEEE, 0, 0},
      {0xFFFF, 0, 0x9999},      {0, 0, 0x9999},      {0, 0, 0xFFFF},      {0, 0x9999, 0xFFFF},
      {0, 0xBBBB, 0},           {0, 0x9999, 0},      {0x6666, 0x3333, 0}, {0x4444, 0x4444, 0x4444},
      {0xDDDD, 0xDDDD, 0xDDDD}, {0x9999, 0x6666, 0}, {0xAAAA, 0xAAAA, 0xAAAA}, {0, 0, 0}};
  for (int i = 0; i < 16; ++i) p.fEntries[i] = first[i];
  int i = 16;
  for (int r = 5; r >= 0; --r)
    for (int g = 5; g >= 0; --g)
      for (int b = 5; b >= 0; --b)
        p.fEntries[i++] = {uint16_t(r * 0x3333), uint16_t(g * 0x3333), uint16_t(b * 0x3333)};
  for (int k = 0; k < 8; ++k) {
    uint16_t v = uint16_t(0xEEEE - k * 0x1111);
    p.fEntries[i++] = {v, v, v};
  }
  // Sixteen greys from white (0xFFFE) down to black.
  for (int k = 0; k < 16; ++k) {
    uint16_t v = k == 0 ? 0xFFFE : uint16_t(0xFFFF - k * 0x1111);
    p.fEntries[240 + k] = {v, v, v};
  }
  return p;
}

const LegacyPalette sPltt1010 = _MakePalette();
const LegacyPalette sPltt2000 = _MakePalette();

int32_t _PaletteColor(int n) {
  const LegacyPalette& p = sPltt2000;
  int index = n - 256;
  if (index < 0 || index >= p.fCount) index = p.fCount - 1;
  return RGB2Long(&p.fEntries[index]);
}

}  // namespace

int32_t RGB2Long(const RGBColor* c) {
  return int32_t((uint32_t(c->red >> 8) << 16) | (uint32_t(c->green >> 8) << 8) | uint32_t(c->blue >> 8));
}

void OldCol2New(short fore, short back, int32_t* foreRGB, int32_t* backRGB) {
  if (foreRGB) {
    if (fore >= 0 && fore <= 7) *foreRGB = kBasicColors[fore];
    else if (fore == 1000) *foreRGB = -1;
    else *foreRGB = _PaletteColor(fore);
  }
  if (backRGB) {
    // The background swaps black and white.
    if (back == 0) *backRGB = kBasicColors[1];
    else if (back == 1) *backRGB = kBasicColors[0];
    else if (back >= 2 && back <= 7) *backRGB = kBasicColors[back];
    else if (back == 1001) *backRGB = -2;
    else *backRGB = _PaletteColor(back);
  }
}

const LegacyPalette& GetGlobalPalette() { return sPltt2000; }

}  // namespace q7
