// Text to and from BLOBs in seven layouts: legacy Mac code page (0 zero-terminated, 1 with
// a length byte, 2 with a big-endian 16-bit length, 3 bare) and UTF-8 (4 zero-terminated,
// 5 with a big-endian 32-bit length, 6 bare). Any other layout makes the commands do
// nothing.
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

void do_TextToBlob(runtimeq7Link* link);
void do_BlobToText(runtimeq7Link* link);

}  // namespace q7
