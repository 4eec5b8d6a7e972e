// The parameter list of a method call as the language keeps it: cell 0 is the result, cells
// 1 to count - 1 the parameters. The language's values library implements it; the process
// layer only carries lists from the poster of a worker message to the process that runs it.
#pragma once

#include "platform/bedrock/kernel/VTypes.h"

namespace q7 {

class IQ7ParameterList {
 public:
  virtual ~IQ7ParameterList() = default;
  // Cells, the result cell included.
  virtual vkit::sLONG GetCount() const = 0;
};

}  // namespace q7
