#include "platform/pigment/VPicture.h"

#include <gtest/gtest.h>

using vkit::VPicture;

TEST(VPicture, CopiesShareDataButKeepTheirOwnSettings) {
  const uint8_t bytes[] = {1, 2, 3};
  VPicture a;
  a.EncapsulateBlob(bytes, 3);
  VPicture b(a);
  EXPECT_TRUE(b.SameDataAs(a));
  EXPECT_EQ(b.GetDataSize(), 3u);
  b.SetSettings({2, 5, 6});
  EXPECT_NE(a.GetSettings(), b.GetSettings());
  EXPECT_EQ(a.CompareToSameKind(b), 0);
  VPicture empty;
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_NE(empty.CompareToSameKind(a), 0);
  a.EncapsulateBlob(nullptr, 0);
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_FALSE(b.IsEmpty());
}
