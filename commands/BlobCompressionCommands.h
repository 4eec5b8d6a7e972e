// Compressing BLOBs in place: the container with its two codecs, or a gzip member made by
// the 'Zip ' component; expanding either form; describing what a BLOB holds.
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

void do_CompressBlob(runtimeq7Link* link);
void do_ExpandBlob(runtimeq7Link* link);
void do_GetBlobInfo(runtimeq7Link* link);

}  // namespace q7
