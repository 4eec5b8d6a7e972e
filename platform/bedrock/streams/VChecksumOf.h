// One digest algorithm with its fixed size: the incremental form and the one-shot helpers
// the callers use. VChecksumMD5, VChecksumSHA1 and VChecksumSHA256 are its three forms.
#pragma once

#include <string>

#include "platform/bedrock/streams/VChecksum.h"
#include "platform/bedrock/text/VString.h"

namespace vkit {

template <VChecksum::Algorithm kAlgorithm, VSize kSize>
class VChecksumOf : public VChecksum {
 public:
  static constexpr VSize kChecksumSize = kSize;

  VChecksumOf() : VChecksum(kAlgorithm) {}

  static bool GetChecksumFromBytes(const void* data, VSize size, uBYTE (&out)[kChecksumSize]) {
    return Compute(kAlgorithm, data, size, out);
  }
  // The digest of the text's UTF-8 bytes.
  static bool GetChecksumFromStringUTF8(const VString& text, uBYTE (&out)[kChecksumSize]) {
    const std::string utf8 = text.ToUTF8();
    return GetChecksumFromBytes(utf8.data(), utf8.size(), out);
  }
  // Lower-case hexadecimal text of the digest of some bytes or of a text's UTF-8 bytes.
  static bool GetChecksumHexFromBytes(const void* data, VSize size, VString& out) {
    uBYTE digest[kChecksumSize];
    out.Clear();
    if (!GetChecksumFromBytes(data, size, digest)) return false;
    EncodeChecksumHex(digest, out);
    return true;
  }
  static bool GetChecksumHexFromStringUTF8(const VString& text, VString& out) {
    const std::string utf8 = text.ToUTF8();
    return GetChecksumHexFromBytes(utf8.data(), utf8.size(), out);
  }
  static void EncodeChecksumHex(const uBYTE (&checksum)[kChecksumSize], VString& out) {
    EncodeHex(checksum, kChecksumSize, out);
  }
  static void EncodeChecksumBase64(const uBYTE (&checksum)[kChecksumSize], VString& out) {
    EncodeBase64(checksum, kChecksumSize, out);
  }
};

using VChecksumMD5 = VChecksumOf<VChecksum::Algorithm::kMD5, 16>;
using VChecksumSHA1 = VChecksumOf<VChecksum::Algorithm::kSHA1, 20>;
using VChecksumSHA256 = VChecksumOf<VChecksum::Algorithm::kSHA256, 32>;

}  // namespace vkit
