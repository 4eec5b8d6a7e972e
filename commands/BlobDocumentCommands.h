// A document's bytes to and from a BLOB: the data fork, or with "*" the resource fork
// (kept in the companion "._name"). A document written from a BLOB gets the type 'BLOB'
// and the application's creator.
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

void do_FileToBlob(runtimeq7Link* link);
void do_BlobToFile(runtimeq7Link* link);

}  // namespace q7
