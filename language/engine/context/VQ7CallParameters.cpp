#include "language/engine/context/VQ7CallParameters.h"

#include "language/values/cell/ValueCell.h"

namespace q7 {

VQ7CallParameters::VQ7CallParameters(sLONG parameterCount) : fCells(size_t(std::max<sLONG>(parameterCount, 0)) + 1) {
  for (champvar& cell : fCells) BuildEmptyCV(kCV_Undefined, 0, cell);
}

VQ7CallParameters::~VQ7CallParameters() {
  for (champvar& cell : fCells) effcv(cell);
}

}  // namespace q7
