// The text policy of a database: in Unicode mode texts are kept as Unicode text (33),
// otherwise as legacy texts (0, 2, 24 stay; 33 becomes 2).
#pragma once

#include "language/values/cell/ChampVar.h"

namespace q7 {

// Converts the cell in place when its kind does not suit the policy. handOver: the cell's
// contents belong to the caller's copy and may be freed here. Returns whether a new value
// was made (the cell then holds fresh contents of its own).
bool ConformToUnicodePolicy(champvar& cv, bool unicode, bool handOver);

}  // namespace q7
