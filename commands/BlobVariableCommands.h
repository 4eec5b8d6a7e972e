// A variable's value in a BLOB: a 4-byte byte-order mark (0x424C5652 in the writer's
// order, "RVLB" from a little-endian writer) followed by the value's stream form.
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

void do_VarToBlob(runtimeq7Link* link);
void do_BlobToVar(runtimeq7Link* link);

}  // namespace q7
