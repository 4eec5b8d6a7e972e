#include "platform/bedrock/streams/VChecksumMD5.h"

#include "platform/bedrock/text/VString.h"

namespace vkit {

bool VChecksumMD5::GetChecksumFromStringUTF8(const VString& text, uBYTE (&out)[kChecksumSize]) {
  const std::string utf8 = text.ToUTF8();
  return GetChecksumFromBytes(utf8.data(), utf8.size(), out);
}

bool VChecksumMD5::GetChecksumHexFromBytes(const void* data, VSize size, VString& out) {
  uBYTE digest[kChecksumSize];
  out.Clear();
  if (!GetChecksumFromBytes(data, size, digest)) return false;
  EncodeChecksumHex(digest, out);
  return true;
}

bool VChecksumMD5::GetChecksumHexFromStringUTF8(const VString& text, VString& out) {
  const std::string utf8 = text.ToUTF8();
  return GetChecksumHexFromBytes(utf8.data(), utf8.size(), out);
}

}  // namespace vkit
