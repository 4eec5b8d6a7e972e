#include "language/values/runtime/MacHandles.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace q7;

TEST(MacHandles, RefusesNegativeAndAbsurdSizesCleanly) {
  erreure = 1;
  EXPECT_EQ(nouvhandle(-1), nullptr);
  EXPECT_EQ(erreure, kParamErr);
  EXPECT_EQ(nouv2handle(kMaxBlockSize + 1, 0), nullptr);
  EXPECT_EQ(erreure, kMemFullErr);
  char** h = nouvhandle(0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(erreure, 0);
  EXPECT_EQ(GetHandleSize(h), 0);
  EXPECT_EQ(sethsize(h, -5), kParamErr);
  EXPECT_EQ(sethsize(h, kMaxBlockSize + 1), kMemFullErr);
  EXPECT_EQ(GetHandleSize(h), 0);
  EXPECT_EQ(sethsize(nullptr, 4), kNilHandleErr);
  effhandle(h);
}

TEST(MacHandles, ResizeWithFillTouchesOnlyAddedBytes) {
  char** h = nouvhandle(4, 0x11);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(sethsize(h, 8, 0xFF), 0);
  const unsigned char grown[] = {0x11, 0x11, 0x11, 0x11, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(std::memcmp(*h, grown, 8), 0);
  (*h)[0] = 7;
  EXPECT_EQ(sethsize(h, 8, 0x22), 0);  // unchanged size: nothing touched
  EXPECT_EQ((*h)[0], 7);
  EXPECT_EQ(sethsize(h, 2, 0x22), 0);
  EXPECT_EQ(GetHandleSize(h), 2);
  EXPECT_EQ((*h)[0], 7);
  EXPECT_EQ((*h)[1], 0x11);
  effhandle(&h);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(effhandle(&h), 0);  // already null: still null, no error
  EXPECT_EQ(h, nullptr);
}

TEST(MacHandles, DuplicatesAreIndependentCopies) {
  char** h = nouvhandle(3, 'x');
  char** copy = reinterpret_cast<char**>(1);
  EXPECT_EQ(handletohandle(h, &copy), 0);
  ASSERT_NE(copy, nullptr);
  (*copy)[0] = 'y';
  EXPECT_EQ((*h)[0], 'x');
  char** copy3 = nullptr;
  EXPECT_TRUE(handle3handle(copy, &copy3));
  EXPECT_EQ(std::memcmp(*copy3, "yxx", 3), 0);
  char** none = reinterpret_cast<char**>(1);
  EXPECT_TRUE(handle3handle(nullptr, &none));
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(handletohandle(nullptr, &none), 0);
  EXPECT_EQ(none, nullptr);
  effhandle(h);
  effhandle(copy);
  effhandle(copy3);
}
