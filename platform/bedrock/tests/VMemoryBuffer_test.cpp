#include "platform/bedrock/streams/VMemoryBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/bedrock/streams/VMemoryBufferStream.h"
#include "platform/bedrock/text/VString.h"

using namespace vkit;

TEST(VMemoryBuffer, GrowsAmortizedAndKeepsBytes) {
  VMemoryBuffer<> buf;
  EXPECT_EQ(buf.GetDataPtr(), nullptr);
  ASSERT_TRUE(buf.AddData("abc", 3));
  EXPECT_EQ(buf.GetAllocatedSize(), 1024u);  // rounded to 1 KiB
  std::vector<uint8_t> chunk(1000, 0x5A);
  size_t reallocs = 0;
  VSize lastCapacity = buf.GetAllocatedSize();
  for (int i = 0; i < 3000; ++i) {
    ASSERT_TRUE(buf.AddData(chunk.data(), chunk.size()));
    if (buf.GetAllocatedSize() != lastCapacity) {
      // Growth: half again, but never more than 1 MiB at a time.
      EXPECT_GE(buf.GetAllocatedSize(), lastCapacity + std::min<VSize>(lastCapacity / 2, VSize(1) << 20));
      EXPECT_LE(buf.GetAllocatedSize(), lastCapacity + (VSize(1) << 20) + 1024);
      EXPECT_EQ(buf.GetAllocatedSize() % 1024, 0u);
      lastCapacity = buf.GetAllocatedSize();
      ++reallocs;
    }
  }
  EXPECT_EQ(buf.GetDataSize(), 3u + 3000u * 1000u);
  EXPECT_LT(reallocs, 30u);
  char head[4] = {};
  EXPECT_TRUE(buf.GetData(0, head, 3));
  EXPECT_STREQ(head, "abc");
  EXPECT_EQ(static_cast<const uint8_t*>(buf.GetDataPtr())[buf.GetDataSize() - 1], 0x5A);
}

TEST(VMemoryBuffer, BoundsAndOwnership) {
  VMemoryBuffer<> buf;
  EXPECT_FALSE(buf.PutData(1, "x", 1));  // past the end
  EXPECT_TRUE(buf.PutData(0, "hello", 5));
  EXPECT_TRUE(buf.PutData(4, "O world", 7));
  EXPECT_EQ(std::string(static_cast<const char*>(buf.GetDataPtr()), buf.GetDataSize()), "hellO world");
  char out[8];
  VSize copied = 0;
  EXPECT_FALSE(buf.GetData(8, out, 8, &copied));  // only 3 left
  EXPECT_EQ(copied, 3u);
  EXPECT_FALSE(buf.GetData(100, out, 1, &copied));
  EXPECT_EQ(copied, 0u);
  // Growing zero-fills; absurd sizes fail and leave the buffer intact.
  EXPECT_TRUE(buf.SetSize(16));
  EXPECT_EQ(static_cast<const uint8_t*>(buf.GetDataPtr())[15], 0);
  EXPECT_FALSE(buf.SetSize(SIZE_MAX));
  EXPECT_FALSE(buf.PutData(16, "x", SIZE_MAX));
  EXPECT_EQ(buf.GetDataSize(), 16u);
  // Ownership moves out, in and across.
  VSize size = 0;
  void* block = buf.StealData(&size);
  EXPECT_EQ(size, 16u);
  EXPECT_EQ(buf.GetDataSize(), 0u);
  VMemoryBuffer<> other;
  other.SetDataPtr(block, 5, 16);
  EXPECT_EQ(std::string(static_cast<const char*>(other.GetDataPtr()), 5), "hellO");
  buf.ExchangeWith(other);
  EXPECT_EQ(buf.GetDataSize(), 5u);
  EXPECT_EQ(other.GetDataSize(), 0u);
  VMemoryBuffer<> moved(std::move(buf));
  EXPECT_EQ(moved.GetDataSize(), 5u);
  moved.Compact();
  EXPECT_EQ(moved.GetAllocatedSize(), 5u);
}

TEST(VMemoryBuffer, StreamWritesAndReadsBack) {
  VMemoryBuffer<> buf;
  buf.AddData("old", 3);
  VMemoryBufferStream stream(&buf);
  stream.SetNeedSwap(true);
  stream.OpenWriting();  // replaces the content
  stream.PutLong(0x01020304);
  stream.PutString(VString("été"));
  EXPECT_EQ(stream.CloseWriting(), VE_OK);
  EXPECT_EQ(buf.GetDataSize(), 4u + 4u + 6u);
  EXPECT_EQ(static_cast<const uint8_t*>(buf.GetDataPtr())[kIsLittleEndian ? 0 : 3], 0x01);
  stream.OpenReading();
  EXPECT_EQ(stream.GetLong(), 0x01020304);
  VString s;
  EXPECT_EQ(stream.GetString(s), VE_OK);
  EXPECT_EQ(s, VString("été"));
  EXPECT_EQ(stream.GetLong(), 0);
  EXPECT_EQ(stream.GetLastError(), VE_STREAM_EOF);
  stream.CloseReading();
}
