#include "platform/dbq7/DBQ7FileHeader.h"

#include <cstring>
#include <fstream>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/DBQ7Errors.h"

namespace vkit {

namespace {

constexpr uint32_t kStructureAppID = FourCC("Q7B ");
constexpr uint32_t kDataAppID = FourCC("Q7D ");
// The file header's fields (big-endian), read from the bytes so that nothing beside the
// file (no shared-memory or write-ahead file) is made or touched.
constexpr size_t kHeaderSize = 100;
constexpr size_t kUserVersionOffset = 60;
constexpr size_t kApplicationIDOffset = 68;

uint32_t BigEndian(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

}  // namespace

VError DBQ7ReadFileVersion(const std::string& path, DBQ7FileKind kind, uint64_t& outVersion) {
  outVersion = 0;
  unsigned char header[kHeaderSize];
  std::ifstream in(path, std::ios::binary);
  if (!in || !in.read(reinterpret_cast<char*>(header), kHeaderSize) ||
      std::memcmp(header, "SQLite format 3", 16) != 0 ||
      BigEndian(header + kApplicationIDOffset) != (kind == DBQ7FileKind::Structure ? kStructureAppID : kDataAppID))
    return ThrowError(VE_DBQ7_NOT_A_BASE_FILE, VString(path));
  const uint32_t packed = BigEndian(header + kUserVersionOffset);
  outVersion = packed == 0 ? kDBQ7CurrentFileVersion : DBQ7FileVersion(packed >> 16, packed & 0xFFFF);
  return VE_OK;
}

}  // namespace vkit
