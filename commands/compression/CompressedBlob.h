// The compressed BLOB container: the magic "ViVa", the codec tag ("LZSS" or "LZ3a") and
// the uncompressed size (big-endian), then blocks of at most 32000 bytes, each behind a
// 16-byte header (payload length, checksum of the raw bytes, checksum of the payload,
// compressed flag). A block that does not shrink by more than its header is stored.
// Reading checks every bound and checksum before trusting a byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace q7 {

using BlobBytes = std::vector<uint8_t>;

// Compression kinds as the language exchanges them.
constexpr int32_t kBlobNotCompressed = 0;
constexpr int32_t kBlobLZSS = 1;
constexpr int32_t kBlobLZ3A = 2;
constexpr int32_t kBlobGzipBest = -1;
constexpr int32_t kBlobGzipFast = -2;

constexpr size_t kContainerBlockSize = 32000;
constexpr size_t kContainerMinimumInput = 255;

// Outcomes of the container routines (the sizes are positive results).
constexpr int64_t kContainerTooSmall = -5;        // fewer than 255 bytes
constexpr int64_t kContainerAlready = -6;         // already a container
constexpr int64_t kContainerNotOne = -1;          // no container
constexpr int64_t kContainerBadData = -3;         // a checksum of the data as found fails
constexpr int64_t kContainerBadBlock = -4;        // a block expands wrongly
constexpr int64_t kContainerNoMemory = -108;

// Rotate-left-by-1 over big-endian words, then over the remaining bytes.
uint32_t ChecksumPacket(uint32_t seed, const uint8_t* bytes, size_t length);

// The container of the bytes with the codec of the kind (any kind but 2 gives "LZSS"):
// the new size, or 0 for no bytes, -5, -6 or -108 with the bytes untouched.
int64_t CompressToContainer(int32_t kind, BlobBytes& bytes);
// The bytes of a container: the uncompressed size, or -1, -3, -4 or -108 with the bytes
// untouched.
int64_t ExpandContainer(BlobBytes& bytes);

// A gzip member begins 0x1F 0x8B 0x08.
bool IsGzipMember(const BlobBytes& bytes);
// A gzip member or a container with a known codec.
bool IsBlobCompressed(const BlobBytes& bytes);

struct BlobCompressionInfo {
  int32_t fKind = 0;
  int64_t fExpandedSize = 0;
  int64_t fCurrentSize = 0;
};
// What a BLOB holds: a gzip member (kind from its XFL byte, size from its trailer), a
// container (kind 0 for an unknown codec), or plain bytes (kind 0, both sizes its own).
BlobCompressionInfo DescribeBlob(const BlobBytes& bytes);

}  // namespace q7
