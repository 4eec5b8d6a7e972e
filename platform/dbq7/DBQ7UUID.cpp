#include <openssl/rand.h>

#include <random>

#include "platform/dbq7/DBQ7Types.h"

namespace vkit {

DBQ7UUID DBQ7UUID::Random() {
  DBQ7UUID u;
  if (RAND_bytes(u.fBytes.data(), int(u.fBytes.size())) != 1) {
    std::random_device rd;
    for (auto& b : u.fBytes) b = uint8_t(rd());
  }
  u.fBytes[6] = uint8_t((u.fBytes[6] & 0x0F) | 0x40);  // version 4
  u.fBytes[8] = uint8_t((u.fBytes[8] & 0x3F) | 0x80);
  return u;
}

bool DBQ7UUID::IsNull() const {
  for (auto b : fBytes) if (b) return false;
  return true;
}

std::string DBQ7UUID::ToHex() const {
  static const char* kHex = "0123456789ABCDEF";
  std::string s;
  for (auto b : fBytes) { s += kHex[b >> 4]; s += kHex[b & 15]; }
  return s;
}

bool DBQ7UUID::FromHex(std::string_view hex, DBQ7UUID& out) {
  if (hex.size() != 32) return false;
  auto nib = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  for (size_t i = 0; i < 16; ++i) {
    int h = nib(hex[2 * i]), l = nib(hex[2 * i + 1]);
    if (h < 0 || l < 0) return false;
    out.fBytes[i] = uint8_t(h << 4 | l);
  }
  return true;
}

}  // namespace vkit
