// BLOBs byte by byte: size and resize, 16-bit and 32-bit integers and reals in a chosen
// byte order, and copy, insert and delete of byte runs.
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

void do_blobsize(runtimeq7Link* link);
void do_setblobsize(runtimeq7Link* link);
void do_IntToBlob(runtimeq7Link* link);
void do_BlobToInt(runtimeq7Link* link);
void do_LongToBlob(runtimeq7Link* link);
void do_BlobToLong(runtimeq7Link* link);
void do_RealToBlob(runtimeq7Link* link);
void do_BlobToReal(runtimeq7Link* link);
void do_CopyBlob(runtimeq7Link* link);
void do_InsertInBlob(runtimeq7Link* link);
void do_DeleteInBlob(runtimeq7Link* link);

}  // namespace q7
