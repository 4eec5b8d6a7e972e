// The structure resource manager: the container of the open structure (none when no
// structure is open). The database application sets it as it opens and closes one.
#pragma once

#include "database/CPseudoResContainer.h"

namespace q7 {

class CPseudoResManager {
 public:
  // The current container (not owned), or null.
  static CPseudoResContainer* GetCurrentContainer();
  static void SetCurrentContainer(CPseudoResContainer* container);
};

}  // namespace q7
