#include "platform/bedrock/streams/VKeyDerivation.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <limits>

namespace vkit {

bool VKeyDerivation::PBKDF2_HMAC_SHA256(const void* password, size_t passwordSize, const void* salt, size_t saltSize,
                                        uint32_t iterations, uint8_t* out, size_t outSize) {
  if (iterations == 0 || iterations > uint32_t(std::numeric_limits<int>::max()) ||
      passwordSize > size_t(std::numeric_limits<int>::max()) || saltSize > size_t(std::numeric_limits<int>::max()) ||
      outSize > size_t(std::numeric_limits<int>::max()))
    return false;
  static const char kEmpty = 0;
  return PKCS5_PBKDF2_HMAC(passwordSize ? static_cast<const char*>(password) : &kEmpty, int(passwordSize),
                           static_cast<const unsigned char*>(salt), int(saltSize), int(iterations), EVP_sha256(),
                           int(outSize), out) == 1;
}

bool VKeyDerivation::HMAC_SHA256(const void* key, size_t keySize, const void* data, size_t dataSize, uint8_t* out) {
  if (keySize > size_t(std::numeric_limits<int>::max())) return false;
  unsigned int length = 0;
  return HMAC(EVP_sha256(), key, int(keySize), static_cast<const unsigned char*>(data), dataSize, out, &length) &&
         length == kSHA256Size;
}

bool VKeyDerivation::RandomBytes(uint8_t* out, size_t size) {
  return size <= size_t(std::numeric_limits<int>::max()) && RAND_bytes(out, int(size)) == 1;
}

bool VKeyDerivation::ConstantTimeEqual(const void* a, const void* b, size_t size) { return CRYPTO_memcmp(a, b, size) == 0; }

}  // namespace vkit
