// A variable reference as the language runtime hands it to the formula builder: element
// indexes (-1 for none), the scope and the name as a token string.
#pragma once

#include <cstdint>

#include "language/values/pointers/ILanguageContext.h"
#include "platform/bedrock/kernel/VTypes.h"

namespace q7 {

// The scopes are those of the value layer (kScopeLocal, kScopeProcess, kScopeInterprocess).

struct vardef {
  vkit::sLONG fElement = -1;
  vkit::sLONG fElement2 = -1;
  uint8_t fScope = kScopeProcess;
  uint8_t fName[256] = {};
};

}  // namespace q7
