// Big-endian integers and byte runs in byte strings, as the variable formats keep them.
// Every read checks what remains before taking anything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace q7 {

inline void PutBigEndian(std::string& out, uint32_t v, int bytes) {
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out += char(uint8_t(v >> shift));
}

// Reads a big-endian integer of the size at pos and moves past it; false at the end.
inline bool GetBigEndian(const std::string& in, size_t& pos, int bytes, uint32_t& v) {
  if (in.size() - pos < size_t(bytes)) return false;
  v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | uint8_t(in[pos++]);
  return true;
}

// Takes count bytes at pos; false (nothing taken) when fewer remain.
inline bool GetByteRun(const std::string& in, size_t& pos, size_t count, std::string& out) {
  if (in.size() - pos < count) return false;
  out.assign(in, pos, count);
  pos += count;
  return true;
}

}  // namespace q7
