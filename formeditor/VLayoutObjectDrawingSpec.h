// The drawing settings of a layout object (for now its two colours).
#pragma once

#include "forms/drawing/VQ7Color.h"

namespace q7 {

class VLayoutObjectDrawingSpec {
 public:
  VLayoutObjectDrawingSpec();

  VQ7Color fForeColor;
  VQ7Color fBackColor;
};

}  // namespace q7
