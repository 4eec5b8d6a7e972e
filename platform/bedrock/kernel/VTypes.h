// Basic scalar types and helpers of the toolbox (namespace vkit).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vkit {

using sBYTE = int8_t;
using uBYTE = uint8_t;
using sWORD = int16_t;
using uWORD = uint16_t;
using sLONG = int32_t;
using uLONG = uint32_t;
using sLONG8 = int64_t;
using uLONG8 = uint64_t;
using Real = double;
using UniChar = char16_t;       // one UTF-16 code unit
using VIndex = int32_t;         // 1-based indexes and counts, as the toolbox counts
using VSize = size_t;           // byte sizes
using OsType = uint32_t;        // four-character code

// Builds a four-character code at compile time: FourCC("dbmg").
constexpr OsType FourCC(const char (&s)[5]) {
  return (OsType(uint8_t(s[0])) << 24) | (OsType(uint8_t(s[1])) << 16) |
         (OsType(uint8_t(s[2])) << 8) | OsType(uint8_t(s[3]));
}

// Byte order of the machine we run on.
constexpr bool kIsLittleEndian = (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);

inline uint16_t ByteSwap(uint16_t v) { return __builtin_bswap16(v); }
inline uint32_t ByteSwap(uint32_t v) { return __builtin_bswap32(v); }
inline uint64_t ByteSwap(uint64_t v) { return __builtin_bswap64(v); }

}  // namespace vkit
