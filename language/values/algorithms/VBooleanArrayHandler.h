// The search of a Boolean array: always sequential, over the packed bits.
#pragma once

#include "language/values/algorithms/VChampVarArrayHandler.h"

namespace q7 {

class VBooleanArrayHandler final : public VChampVarArrayHandler {
 public:
  using VChampVarArrayHandler::VChampVarArrayHandler;
  bool FindInArray(const champvar& key, sLONG start, sLONG& foundIndex, sLONG* count) override;
};

}  // namespace q7
