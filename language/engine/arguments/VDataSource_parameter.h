// A data source over a parameter cell of the calling method's frame ($1 ... $n).
#pragma once

#include "language/engine/arguments/VDataSource_value.h"

namespace q7 {

struct calcblock;

class VDataSource_parameter : public VDataSource_value {
 public:
  // Null when the frame has no parameters or n is not one of them.
  static VDataSource_parameter* Create(calcblock* frame, sLONG n, unsigned options);
  // A parameter keeps its kind when one is given and converts; an undefined one takes
  // the value's kind.

 private:
  VDataSource_parameter(champvar* cell, unsigned options) : VDataSource_value(cell, options) {}
};

}  // namespace q7
