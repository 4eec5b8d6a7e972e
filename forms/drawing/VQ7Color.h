// A colour of the drawing layer: an opaque RGB colour, or a special colour (a negative
// code, such as -1 automatic) that the drawing resolves where it draws.
#pragma once

#include <cstdint>

namespace q7 {

class VQ7Color {
 public:
  static constexpr int16_t kAutomatic = -1;

  // The automatic colour.
  VQ7Color() = default;

  // A negative value becomes the special colour of that code (as a 16-bit number) with
  // black as the colour; any other the opaque colour 0x00RRGGBB, special code 0.
  void FromQ7LongColor(int32_t value);

  uint32_t GetRGB() const { return fRGB; }
  int16_t GetSpecialColor() const { return fSpecial; }
  void SetSpecialColor(int16_t code) { fSpecial = code; }
  bool operator==(const VQ7Color&) const = default;

 private:
  uint32_t fRGB = 0;
  int16_t fSpecial = kAutomatic;
};

}  // namespace q7
