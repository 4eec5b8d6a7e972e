// The block codecs and the container: golden bytes of the small cases, round trips, the
// LZSS stream read by lhasa as an "-lh5-" member, and damaged input refused in bounds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>

#include "CommandsTestSupport.h"
#include "commands/compression/CompressedBlob.h"
#include "commands/compression/LZ3ACodec.h"
#include "commands/compression/LZSSCodec.h"

namespace q7 {
namespace {

BlobBytes Bytes(const std::string& s) { return BlobBytes(s.begin(), s.end()); }

// Text-like bytes: words from a small vocabulary, so that both codecs find matches.
BlobBytes Prose(size_t n, unsigned seed) {
  static const char* kWords[] = {"record ", "table ", "field ", "the ", "of ", "selection ", "query\n", "42 "};
  std::mt19937 random(seed);
  std::string out;
  while (out.size() < n) out += kWords[random() % 8];
  out.resize(n);
  return Bytes(out);
}

BlobBytes Noise(size_t n, unsigned seed) {
  std::mt19937 random(seed);
  BlobBytes out(n);
  for (auto& b : out) b = uint8_t(random());
  return out;
}

TEST(BlockCodecs, SmallCasesGiveTheirGoldenBytes) {
  EXPECT_EQ(ChecksumPacket(0, reinterpret_cast<const uint8_t*>("abc"), 3), 0x246u);
  EXPECT_EQ(CompressLZ3A(nullptr, 0), BlobBytes(4, 0));
  uint8_t out[32];
  EXPECT_EQ(ExpandLZ3A(BlobBytes(4, 0).data(), 4, out, sizeof out), 0);
  const BlobBytes shortText = Bytes("sixteen bytes!!!");
  BlobBytes expected = {0, 0, 0, 0, 0, 0};
  expected.insert(expected.end(), shortText.begin(), shortText.end());
  EXPECT_EQ(CompressLZ3A(shortText.data(), shortText.size()), expected);
  // Incompressible: the copy form.
  const BlobBytes noise = Noise(5000, 1);
  const BlobBytes copy = CompressLZ3A(noise.data(), noise.size());
  ASSERT_EQ(copy.size(), noise.size() + 4);
  EXPECT_EQ(copy[0], 1);
  // An empty LZSS stream: one empty block with single-symbol tables, 7 zero bytes.
  EXPECT_EQ(CompressLZSS(nullptr, 0), BlobBytes(7, 0));
  EXPECT_GT(CompressLZSS(noise.data(), noise.size()).size(), noise.size());
}

TEST(BlockCodecs, RoundTrips) {
  std::vector<BlobBytes> inputs = {BlobBytes(1000, 'x'), Prose(32000, 2), Prose(100000, 3), Noise(32000, 4),
                                   Bytes("ab"), BlobBytes(1, 0)};
  BlobBytes mixed = Prose(20000, 5);
  const BlobBytes noise = Noise(20000, 6);
  mixed.insert(mixed.end(), noise.begin(), noise.end());
  inputs.push_back(mixed);
  for (const BlobBytes& in : inputs) {
    const BlobBytes lzss = CompressLZSS(in.data(), in.size());
    BlobBytes out(in.size());
    ASSERT_TRUE(ExpandLZSS(lzss.data(), lzss.size(), out.data(), out.size())) << in.size();
    EXPECT_EQ(out, in);
    const BlobBytes lz3a = CompressLZ3A(in.data(), in.size());
    std::fill(out.begin(), out.end(), 0);
    ASSERT_EQ(ExpandLZ3A(lz3a.data(), lz3a.size(), out.data(), out.size()), int64_t(in.size()));
    EXPECT_EQ(out, in);
  }
  // A run of one byte: one literal, then matches at distance 1 overlapping their output.
  EXPECT_LT(CompressLZSS(inputs[0].data(), 1000).size(), 20u);
}

// The stream in an LHA level-0 header ("-lh5-"), as an archiver would store it.
std::string LhaArchive(const BlobBytes& original, const BlobBytes& packed) {
  uint16_t crc = 0;
  for (uint8_t b : original) {
    crc ^= b;
    for (int i = 0; i < 8; ++i) crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
  }
  const std::string name = "data.bin";
  std::string h = "-lh5-";
  auto le32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) h += char(v >> (8 * i)); };
  le32(uint32_t(packed.size()));
  le32(uint32_t(original.size()));
  le32(0x5A210000);  // a DOS time stamp
  h += char(0x20);
  h += char(0);
  h += char(name.size());
  h += name;
  h += char(crc & 0xFF);
  h += char(crc >> 8);
  uint8_t sum = 0;
  for (char c : h) sum = uint8_t(sum + uint8_t(c));
  std::string archive;
  archive += char(h.size());
  archive += char(sum);
  archive += h;
  archive.append(packed.begin(), packed.end());
  archive += char(0);
  return archive;
}

TEST(BlockCodecs, LZSSStreamsExtractWithLhasa) {
  const BlobBytes inputs[] = {Prose(100000, 7), Noise(9000, 8), BlobBytes(40000, 'z')};
  const std::string dir = ::testing::TempDir() + "lzss_" + std::to_string(getpid());
  ASSERT_EQ(std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str()), 0);
  for (const BlobBytes& in : inputs) {
    const BlobBytes packed = CompressLZSS(in.data(), in.size());
    const std::string archive = LhaArchive(in, packed);
    FILE* f = std::fopen((dir + "/a.lzh").c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(archive.data(), 1, archive.size(), f);
    std::fclose(f);
    std::string out;
    if (FILE* p = popen(("cd '" + dir + "' && lha -pq a.lzh").c_str(), "r")) {
      char buffer[65536];
      for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
      EXPECT_EQ(pclose(p), 0);
    }
    EXPECT_EQ(Bytes(out), in) << in.size();
  }
}

TEST(BlockCodecs, MembersMadeByJlhaDecode) {
  // jlha (another archiver's "-lh5-" encoder) writes level-2 headers: the header's size in
  // its first two bytes, the packed and original sizes after the method.
  const BlobBytes inputs[] = {Prose(100000, 11), BlobBytes(40000, 'z'), Prose(300, 12)};
  const std::string dir = ::testing::TempDir() + "jlha_" + std::to_string(getpid());
  for (const BlobBytes& in : inputs) {
    ASSERT_EQ(std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str()), 0);
    FILE* f = std::fopen((dir + "/data.bin").c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(in.data(), 1, in.size(), f);
    std::fclose(f);
    ASSERT_EQ(std::system(("cd '" + dir + "' && jlha cq a.lzh data.bin >/dev/null 2>&1").c_str()), 0);
    const std::string archive = test::ReadFileBytes(dir + "/a.lzh");
    ASSERT_GT(archive.size(), 24u);
    const auto le = [&](size_t at, int n) {
      uint32_t v = 0;
      for (int i = n - 1; i >= 0; --i) v = v << 8 | uint8_t(archive[at + size_t(i)]);
      return v;
    };
    ASSERT_EQ(archive.substr(2, 5), "-lh5-");
    ASSERT_EQ(archive[20], 2);
    const size_t start = le(0, 2), packed = le(7, 4), original = le(11, 4);
    ASSERT_EQ(original, in.size());
    ASSERT_LE(start + packed, archive.size());
    BlobBytes out(original);
    ASSERT_TRUE(ExpandLZSS(reinterpret_cast<const uint8_t*>(archive.data()) + start, packed, out.data(), out.size()));
    EXPECT_EQ(out, in) << in.size();
  }
  std::system(("rm -rf '" + dir + "'").c_str());
}

TEST(BlockCodecs, DamagedStreamsStayInBounds) {
  const BlobBytes in = Prose(20000, 9);
  const BlobBytes lzss = CompressLZSS(in.data(), in.size());
  const BlobBytes lz3a = CompressLZ3A(in.data(), in.size());
  std::mt19937 random(10);
  BlobBytes out(in.size());
  for (int i = 0; i < 300; ++i) {
    BlobBytes a = lzss, b = lz3a;
    a[random() % a.size()] ^= uint8_t(1 + random() % 255);
    b[4 + random() % (b.size() - 4)] ^= uint8_t(1 + random() % 255);
    ExpandLZSS(a.data(), a.size(), out.data(), out.size());
    ExpandLZ3A(b.data(), b.size(), out.data(), out.size());
    ExpandLZSS(a.data(), random() % a.size(), out.data(), out.size());
    ExpandLZ3A(b.data(), random() % b.size(), out.data(), out.size());
  }
  // A match before the output's start: a block whose first item copies.
  EXPECT_FALSE(ExpandLZSS(lzss.data() + 1, lzss.size() - 1, out.data(), out.size()) && out == in);
}

TEST(Container, SizesBlocksAndThreshold) {
  BlobBytes b = Prose(254, 11);
  EXPECT_EQ(CompressToContainer(kBlobLZSS, b), kContainerTooSmall);
  BlobBytes empty;
  EXPECT_EQ(CompressToContainer(kBlobLZSS, empty), 0);
  // 255 bytes of noise: one stored block, 28 bytes more than the input.
  b = Noise(255, 12);
  const BlobBytes noise = b;
  ASSERT_EQ(CompressToContainer(kBlobLZSS, b), 255 + 28);
  EXPECT_EQ(BlobBytes(b.begin(), b.begin() + 12), Bytes(std::string("ViVaLZSS\0\0\0\xFF", 12)));
  EXPECT_EQ(b[27], 0);  // stored
  EXPECT_EQ(CompressToContainer(kBlobLZSS, b), kContainerAlready);
  ASSERT_EQ(ExpandContainer(b), 255);
  EXPECT_EQ(b, noise);
  // 32001 bytes: a compressed block of 32000 and a stored block of 1.
  const BlobBytes prose = Prose(32001, 13);
  for (int32_t kind : {kBlobLZSS, kBlobLZ3A, 7}) {
    b = prose;
    const int64_t size = CompressToContainer(kind, b);
    ASSERT_GT(size, 0);
    EXPECT_EQ(DescribeBlob(b).fKind, kind == kBlobLZ3A ? kBlobLZ3A : kBlobLZSS);
    EXPECT_EQ(DescribeBlob(b).fExpandedSize, 32001);
    const size_t first = size_t(b[12]) << 24 | size_t(b[13]) << 16 | size_t(b[14]) << 8 | b[15];
    EXPECT_EQ(b[27], 1);
    const size_t second = 12 + 16 + first;
    EXPECT_EQ(BlobBytes(b.begin() + long(second), b.begin() + long(second) + 4), BlobBytes({0, 0, 0, 1}));
    EXPECT_EQ(b[second + 15], 0);
    EXPECT_EQ(size_t(size), second + 16 + 1);
    ASSERT_EQ(ExpandContainer(b), 32001);
    EXPECT_EQ(b, prose);
  }
}

TEST(Container, DamageIsRefusedAndLeavesTheBytes) {
  BlobBytes packed = Prose(70000, 14);
  ASSERT_GT(CompressToContainer(kBlobLZSS, packed), 0);
  // Every single flipped byte past the magic is caught (header, payload or stored block).
  for (size_t at = 4; at < packed.size(); at += 97) {
    BlobBytes b = packed;
    b[at] ^= 0x20;
    const BlobBytes before = b;
    const int64_t result = ExpandContainer(b);
    if (at >= 4 && at < 8) continue;  // the tag only chooses the decoder
    EXPECT_LT(result, 0) << at;
    EXPECT_EQ(b, before) << at;
  }
  // A size the blocks cannot hold, and blocks past the end.
  BlobBytes b = packed;
  b[8] = 0x7F;
  EXPECT_EQ(ExpandContainer(b), kContainerBadData);
  b = BlobBytes(packed.begin(), packed.begin() + 40);
  EXPECT_EQ(ExpandContainer(b), kContainerBadData);
  // An unknown tag: described as kind 0 with the header's size, expanded with LZSS.
  b = packed;
  b[6] = 'X';
  EXPECT_FALSE(IsBlobCompressed(b));
  EXPECT_EQ(DescribeBlob(b).fKind, 0);
  EXPECT_EQ(DescribeBlob(b).fExpandedSize, 70000);
  EXPECT_EQ(ExpandContainer(b), 70000);
}

}  // namespace
}  // namespace q7
