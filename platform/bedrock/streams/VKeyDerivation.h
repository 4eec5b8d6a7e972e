// Password hashing pieces on OpenSSL: PBKDF2-HMAC-SHA256, HMAC-SHA256, random bytes and a
// comparison whose time does not depend on where the bytes differ.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vkit {

class VKeyDerivation {
 public:
  static constexpr size_t kSHA256Size = 32;
  // Derives outSize bytes from the password and salt in `iterations` rounds; false when the
  // crypto library fails.
  static bool PBKDF2_HMAC_SHA256(const void* password, size_t passwordSize, const void* salt, size_t saltSize,
                                 uint32_t iterations, uint8_t* out, size_t outSize);
  // 32 bytes of HMAC-SHA256 of the data under the key.
  static bool HMAC_SHA256(const void* key, size_t keySize, const void* data, size_t dataSize, uint8_t* out);
  // Bytes from the system's cryptographic random source.
  static bool RandomBytes(uint8_t* out, size_t size);
  // Whether two buffers of the same size hold the same bytes, in constant time.
  static bool ConstantTimeEqual(const void* a, const void* b, size_t size);
};

}  // namespace vkit
