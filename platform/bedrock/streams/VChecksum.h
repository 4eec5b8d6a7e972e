// A message digest computed incrementally (OpenSSL's EVP interface): Update with the
// bytes as they come, then GetChecksum or GetChecksumHex. After the result is taken the
// digest starts over. The concrete algorithms (VChecksumOf.h) are VChecksumMD5, VChecksumSHA1 and
// VChecksumSHA256.
#pragma once

#include <string>

#include "platform/bedrock/kernel/VObject.h"

namespace vkit {

class VString;

class VChecksum : public VObject {
 public:
  enum class Algorithm { kMD5, kSHA1, kSHA256 };

  explicit VChecksum(Algorithm algorithm);
  ~VChecksum() override;
  VChecksum(const VChecksum&) = delete;
  VChecksum& operator=(const VChecksum&) = delete;

  VSize GetChecksumSize() const { return fSize; }
  // Adds bytes to the digest. False only when the crypto library fails.
  bool Update(const void* data, VSize size);
  bool UpdateStringUTF8(const VString& text);
  // Writes GetChecksumSize() bytes and starts a new digest.
  bool GetChecksum(uBYTE* out);
  // The digest as lower-case hexadecimal text, and starts a new digest.
  bool GetChecksumHex(VString& out);
  // Starts a new digest, dropping what was added.
  void Reset();

  // One-shot forms.
  static bool Compute(Algorithm algorithm, const void* data, VSize size, uBYTE* out);
  // Lower-case hexadecimal and Base64 texts of a digest.
  static void EncodeHex(const uBYTE* checksum, VSize size, VString& out);
  static void EncodeBase64(const uBYTE* checksum, VSize size, VString& out);

 private:
  void* fContext = nullptr;  // EVP_MD_CTX
  const void* fMD = nullptr; // EVP_MD
  VSize fSize = 0;
  bool fOk = false;
};

}  // namespace vkit
