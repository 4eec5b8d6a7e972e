// The "LZSS" block codec: the bit stream of the LHA "-lh5-" method (LZ77 over an 8192-byte
// window, matches of 3 to 256 bytes, each block coded with static canonical Huffman codes,
// bits from the most significant first). The stream has no end mark: the reader is told
// how many bytes to produce. Every call owns its state, so calls may run at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace q7 {

// The stream of the bytes (not bounded: incompressible data gives a longer stream).
std::vector<uint8_t> CompressLZSS(const uint8_t* source, size_t length);
// Produces exactly expected bytes; false when the stream is damaged (a table that is no
// prefix code, a count above its alphabet, a match before the output's start). Bits past
// the source's end read as zeros.
bool ExpandLZSS(const uint8_t* source, size_t length, uint8_t* destination, size_t expected);

}  // namespace q7
