#include <gtest/gtest.h>

#include "platform/bedrock/streams/VPtrStream.h"
#include "platform/bedrock/text/VString.h"
#include "platform/bedrock/values/VBlobWithPtr.h"

using namespace vkit;

TEST(VBlobWithPtr, PutGetAndGrow) {
  VBlobWithPtr b;
  EXPECT_TRUE(b.IsEmpty());
  EXPECT_EQ(b.PutData("abc", 3, 2), VE_OK);  // a gap before the offset is zero-filled
  ASSERT_EQ(b.GetSize(), 5u);
  EXPECT_EQ(b.GetBytes(), (std::vector<uint8_t>{0, 0, 'a', 'b', 'c'}));

  char buf[8] = {};
  VSize copied = 99;
  EXPECT_EQ(b.GetData(buf, 8, 3, &copied), VE_STREAM_EOF);  // past the end: what is there
  EXPECT_EQ(copied, 2u);
  EXPECT_EQ(std::string(buf, 2), "bc");
  EXPECT_EQ(b.GetData(buf, 1, 100, &copied), VE_STREAM_EOF);
  EXPECT_EQ(copied, 0u);
  EXPECT_EQ(b.PutData("x", 1, SIZE_MAX), VE_INVALID_PARAMETER);  // offset + size overflows

  b.SetNull(true);
  EXPECT_TRUE(b.IsNull());
  EXPECT_TRUE(b.IsEmpty());
}

TEST(VBlobWithPtr, CompareCopyAndNoTextForm) {
  VBlobWithPtr a("abc", 3), ab("ab", 2), abd("abd", 3);
  EXPECT_GT(a.CompareToSameKind(ab), 0);
  EXPECT_LT(ab.CompareToSameKind(a), 0);
  EXPECT_LT(a.CompareToSameKind(abd), 0);
  VBlobWithPtr copy;
  copy.FromValue(a);
  EXPECT_EQ(copy.CompareToSameKind(a), 0);
  VString s("x");
  a.GetString(s);
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_EQ(a.GetLong(), 0);
}

TEST(VBlobWithPtr, StreamRefusesSizeBeyondData) {
  // A 64-bit count of 2^40 bytes followed by 3 bytes: refused without allocating.
  uint8_t data[] = {0, 0, 0x01, 0, 0, 0, 0, 0, 1, 2, 3};
  VPtrStream in(data, sizeof data);
  in.OpenReading();
  in.SetLittleEndian(false);
  VBlobWithPtr b("keep", 4);
  EXPECT_EQ(b.ReadFromStream(&in), VE_STREAM_BAD_DATA);
  in.CloseReading();

  uint8_t negative[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  VPtrStream in2(negative, sizeof negative);
  in2.OpenReading();
  EXPECT_EQ(b.ReadFromStream(&in2), VE_STREAM_BAD_DATA);
  in2.CloseReading();
}
