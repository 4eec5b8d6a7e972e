// SHA256 digests: the incremental form and the one-shot helpers the callers use.
#pragma once

#include "platform/bedrock/streams/VChecksum.h"

namespace vkit {

class VChecksumSHA256 : public VChecksum {
 public:
  static constexpr VSize kChecksumSize = 32;

  VChecksumSHA256() : VChecksum(Algorithm::kSHA256) {}

  static bool GetChecksumFromBytes(const void* data, VSize size, uBYTE (&out)[kChecksumSize]) {
    return Compute(Algorithm::kSHA256, data, size, out);
  }
  // The digest of the text's UTF-8 bytes.
  static bool GetChecksumFromStringUTF8(const VString& text, uBYTE (&out)[kChecksumSize]);
  // Lower-case hexadecimal text of the digest of some bytes or of a text's UTF-8 bytes.
  static bool GetChecksumHexFromBytes(const void* data, VSize size, VString& out);
  static bool GetChecksumHexFromStringUTF8(const VString& text, VString& out);
  static void EncodeChecksumHex(const uBYTE (&checksum)[kChecksumSize], VString& out) {
    EncodeHex(checksum, kChecksumSize, out);
  }
  static void EncodeChecksumBase64(const uBYTE (&checksum)[kChecksumSize], VString& out) {
    EncodeBase64(checksum, kChecksumSize, out);
  }
};

}  // namespace vkit
