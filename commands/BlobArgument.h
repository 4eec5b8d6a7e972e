// The BLOB an argument designates, as bytes: read whole, changed by the command, and
// written back through the argument's data source. Offsets and sizes are signed 32-bit.
#pragma once

#include <cstdint>
#include <vector>

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

using BlobBytes = std::vector<uint8_t>;

// The largest BLOB: sizes and offsets are signed 32-bit.
constexpr int64_t kMaxBlobSize = 0x7FFFFFFF;

// Reads the BLOB of argument n. A command that writes (forWriting) also takes an argument
// not yet holding anything (an undefined variable), read as empty; any other kind reports
// the wrong-kind error of BLOBs.
bool ReadBlobArgument(runtimeq7Link* link, sLONG n, bool forWriting, BlobBytes& out);
// Stores the bytes into argument n (errors reported).
bool WriteBlobArgument(runtimeq7Link* link, sLONG n, const BlobBytes& bytes);

// Writes the bytes at offset, growing the BLOB with 0 bytes up to it; false (nothing
// changed) when the end would pass the largest size or no memory can be had.
bool PutBlobBytes(BlobBytes& blob, int64_t offset, const void* bytes, size_t count);

// The write step of the commands that put a number, a text or a list into the BLOB of
// argument 2: "*" in argument 3 or 4 appends; without argument 4 the BLOB becomes the
// bytes; else argument 4 is the offset variable, set to the end of the bytes written (a
// negative offset is syntax error 53). False after an error.
bool WriteBytesToBlobArgument(runtimeq7Link* link, const void* bytes, size_t count);
// The read step of the commands that read a number: count bytes of the BLOB of argument 1
// at the offset of argument 3 (0 without it), which then moves past them. Out of range:
// syntax error 53 and the buffer untouched. Sets OK and returns it.
bool ReadBytesFromBlobArgument(runtimeq7Link* link, void* buffer, size_t count);

// Not enough memory (-108) with the runtime message about memory for BLOBs.
void ReportBlobMemoryError(runtimeq7Link* link);
// A position or length out of range: syntax error 53, and OK becomes 0.
void ReportBlobRangeError(runtimeq7Link* link);

}  // namespace q7
