// The "LZ3a" block codec: LZRW3-A (LZ77 over a 4096-entry hash table in partitions of 8,
// items in groups of 16 behind a 16-bit little-endian control word). Output starts with 4
// flag bytes: byte 0 is 0 for the compressed form, 1 for the copy form (the source stored
// as it is). Every call owns its state, so calls may run at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace q7 {

// The compressed form of the bytes (the copy form when they do not shrink).
std::vector<uint8_t> CompressLZ3A(const uint8_t* source, size_t length);
// Expands into at most capacity bytes; the count written, or -1 when the stream is
// damaged (cut short, a copy item beyond the capacity).
int64_t ExpandLZ3A(const uint8_t* source, size_t length, uint8_t* destination, size_t capacity);

}  // namespace q7
