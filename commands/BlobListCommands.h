// Hierarchical lists to and from BLOBs, through the database's list command set
// (lists/VTreeCommands); without one, every list is unknown.
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

// LIST TO BLOB: the list's buffer form into the BLOB of argument 2 (* appends); OK 0 for
// an unknown list.
void do_ListToBlob(runtimeq7Link* link);
// BLOB to list: a new list from the BLOB at the offset of argument 2 (0 without it, moved
// past the buffer); its reference, OK 1 exactly when it is not 0.
void do_BlobToList(runtimeq7Link* link);

}  // namespace q7
