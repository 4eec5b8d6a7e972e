#include "commands/compression/CompressedBlob.h"

#include <cstring>
#include <new>

#include "commands/compression/LZ3ACodec.h"
#include "commands/compression/LZSSCodec.h"

namespace q7 {

namespace {

constexpr uint8_t kMagic[4] = {'V', 'i', 'V', 'a'};
constexpr uint8_t kTagLZSS[4] = {'L', 'Z', 'S', 'S'};
constexpr uint8_t kTagLZ3A[4] = {'L', 'Z', '3', 'a'};
constexpr size_t kHeaderSize = 12;
constexpr size_t kBlockHeaderSize = 16;
constexpr size_t kMinimumContainer = 28;
constexpr size_t kMinimumDescribed = 29;
constexpr size_t kGzipMinimum = 18;
constexpr size_t kGzipXflOffset = 8;

uint32_t _GetBE(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
void _PutBE(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}
void _AppendBE(BlobBytes& out, uint32_t v) {
  uint8_t b[4];
  _PutBE(b, v);
  out.insert(out.end(), b, b + 4);
}

bool _IsContainer(const BlobBytes& bytes) { return bytes.size() >= 4 && std::memcmp(bytes.data(), kMagic, 4) == 0; }

int32_t _KindOfTag(const uint8_t* tag) {
  if (std::memcmp(tag, kTagLZSS, 4) == 0) return kBlobLZSS;
  if (std::memcmp(tag, kTagLZ3A, 4) == 0) return kBlobLZ3A;
  return kBlobNotCompressed;
}

// Appends one block: compressed when the codec's output plus the header fits in the
// block's length, else stored.
void _AppendBlock(int32_t kind, const uint8_t* raw, size_t length, BlobBytes& out) {
  const uint32_t rawSum = ChecksumPacket(0, raw, length);
  const BlobBytes packed = kind == kBlobLZ3A ? CompressLZ3A(raw, length) : CompressLZSS(raw, length);
  if (packed.size() + kBlockHeaderSize <= length) {
    _AppendBE(out, uint32_t(packed.size()));
    _AppendBE(out, rawSum);
    _AppendBE(out, ChecksumPacket(0, packed.data(), packed.size()));
    _AppendBE(out, 1);
    out.insert(out.end(), packed.begin(), packed.end());
  } else {
    _AppendBE(out, uint32_t(length));
    _AppendBE(out, rawSum);
    _AppendBE(out, 0);
    _AppendBE(out, 0);
    out.insert(out.end(), raw, raw + length);
  }
}

}  // namespace

uint32_t ChecksumPacket(uint32_t seed, const uint8_t* bytes, size_t length) {
  auto rotate = [](uint32_t s) { return (s << 1) | (s >> 31); };
  uint32_t s = seed;
  size_t i = 0;
  for (; i + 4 <= length; i += 4) s = rotate(s ^ _GetBE(bytes + i));
  for (; i < length; ++i) s = rotate(s ^ bytes[i]);
  return s;
}

int64_t CompressToContainer(int32_t kind, BlobBytes& bytes) {
  if (bytes.empty()) return 0;
  if (bytes.size() < kContainerMinimumInput) return kContainerTooSmall;
  if (_IsContainer(bytes)) return kContainerAlready;
  if (bytes.size() > 0xFFFFFFFFu) return kContainerNoMemory;
  const int32_t codec = kind == kBlobLZ3A ? kBlobLZ3A : kBlobLZSS;
  try {
    BlobBytes out;
    out.reserve(bytes.size() + kHeaderSize + kBlockHeaderSize * (bytes.size() / kContainerBlockSize + 1));
    out.insert(out.end(), kMagic, kMagic + 4);
    out.insert(out.end(), codec == kBlobLZ3A ? kTagLZ3A : kTagLZSS, (codec == kBlobLZ3A ? kTagLZ3A : kTagLZSS) + 4);
    _AppendBE(out, uint32_t(bytes.size()));
    for (size_t at = 0; at < bytes.size(); at += kContainerBlockSize)
      _AppendBlock(codec, bytes.data() + at, std::min(kContainerBlockSize, bytes.size() - at), out);
    bytes.swap(out);
    return int64_t(bytes.size());
  } catch (const std::bad_alloc&) {
    return kContainerNoMemory;
  }
}

int64_t ExpandContainer(BlobBytes& bytes) {
  if (bytes.size() < kMinimumContainer || !_IsContainer(bytes)) return kContainerNotOne;
  const bool lz3a = _KindOfTag(bytes.data() + 4) == kBlobLZ3A;
  const size_t total = _GetBE(bytes.data() + 8);
  // Every block takes at least its header: a size the container cannot hold is refused
  // before anything is allocated.
  const size_t blocks = (total + kContainerBlockSize - 1) / kContainerBlockSize;
  if (blocks > (bytes.size() - kHeaderSize) / kBlockHeaderSize) return kContainerBadData;
  if (total > 0x7FFFFFFF) return kContainerNoMemory;
  try {
    BlobBytes out(total);
    size_t s = kHeaderSize;
    for (size_t at = 0; at < total; at += kContainerBlockSize) {
      const size_t expected = std::min(kContainerBlockSize, total - at);
      if (bytes.size() - s < kBlockHeaderSize) return kContainerBadData;
      const uint8_t* header = bytes.data() + s;
      const size_t payload = _GetBE(header);
      s += kBlockHeaderSize;
      if (payload > bytes.size() - s) return kContainerBadData;  // past the container's end
      const uint8_t* data = bytes.data() + s;
      const uint32_t payloadSum = ChecksumPacket(0, data, payload);
      uint8_t* into = out.data() + at;
      if (_GetBE(header + 12) != 0) {
        if (payloadSum != _GetBE(header + 8)) return kContainerBadData;
        const bool expanded = lz3a ? ExpandLZ3A(data, payload, into, expected) == int64_t(expected)
                                   : ExpandLZSS(data, payload, into, expected);
        if (!expanded || ChecksumPacket(0, into, expected) != _GetBE(header + 4)) return kContainerBadBlock;
      } else {
        if (payloadSum != _GetBE(header + 4)) return kContainerBadData;
        if (payload != expected) return kContainerBadBlock;
        if (payload > 0) std::memcpy(into, data, payload);
      }
      s += payload;
    }
    bytes.swap(out);
    return int64_t(bytes.size());
  } catch (const std::bad_alloc&) {
    return kContainerNoMemory;
  }
}

bool IsGzipMember(const BlobBytes& bytes) {
  return bytes.size() >= 3 && bytes[0] == 0x1F && bytes[1] == 0x8B && bytes[2] == 0x08;
}

bool IsBlobCompressed(const BlobBytes& bytes) {
  if (IsGzipMember(bytes)) return true;
  return bytes.size() >= kMinimumDescribed && _IsContainer(bytes) && _KindOfTag(bytes.data() + 4) != kBlobNotCompressed;
}

BlobCompressionInfo DescribeBlob(const BlobBytes& bytes) {
  BlobCompressionInfo info;
  info.fCurrentSize = int64_t(bytes.size());
  if (IsGzipMember(bytes)) {
    // A member too short for its XFL byte and trailer is described as plain bytes.
    if (bytes.size() >= kGzipMinimum) {
      const uint8_t xfl = bytes[kGzipXflOffset];
      info.fKind = xfl == 4 ? kBlobGzipFast : xfl == 2 ? kBlobGzipBest : kBlobNotCompressed;
      const uint8_t* t = bytes.data() + bytes.size() - 4;
      info.fExpandedSize = int64_t(uint32_t(t[0]) | uint32_t(t[1]) << 8 | uint32_t(t[2]) << 16 | uint32_t(t[3]) << 24);
      return info;
    }
  } else if (bytes.size() >= kMinimumDescribed && _IsContainer(bytes)) {
    info.fKind = _KindOfTag(bytes.data() + 4);
    info.fExpandedSize = _GetBE(bytes.data() + 8);
    return info;
  }
  info.fExpandedSize = info.fCurrentSize;
  return info;
}

}  // namespace q7
