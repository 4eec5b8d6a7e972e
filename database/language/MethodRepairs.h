// Repairs of method code that the structure check asks for: an empty code resource, or a
// method whose code cannot be read, gets a code of one comment line.
#pragma once

#include "platform/bedrock/kernel/VTypes.h"

namespace q7 {

class VMethodList;
class VQ7Tokens;

// The code of a repaired method (one reference): the comment "automatically repaired method".
VQ7Tokens* CreateRepairedMethodCode();
// When method n's code resource exists and is empty, writes the repaired code in it; false
// for a code that is not empty, missing or unreadable. The catalogue is not written.
bool RepairEmptyMethod(VMethodList& list, vkit::sLONG n);
// Stores the repaired code under a new ID and points method n at it (*outNewID).
bool RepairMethod(VMethodList& list, vkit::sLONG n, vkit::sLONG* outNewID);

}  // namespace q7
