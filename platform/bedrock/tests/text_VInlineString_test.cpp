#include <gtest/gtest.h>

#include <cstring>

#include "platform/bedrock/text/VInlineString.h"
#include "platform/bedrock/text/VString.h"

using namespace vkit;

TEST(TextVInlineString, SharesCopiesAndExports) {
  VInlineString a;
  a.Init();
  EXPECT_EQ(a.fLength, 0);
  EXPECT_EQ(a.fString, nullptr);
  EXPECT_TRUE(a.PrepareForExport());

  ASSERT_TRUE(a.FromString(VString("Café")));
  EXPECT_EQ(a.fLength, 4);
  EXPECT_EQ(a.fMaxLength, 4);
  EXPECT_EQ(a.fString[4], 0);
  EXPECT_EQ(a.ToString(), VString("Café"));

  // A cell copied byte for byte, then made an owner of its own.
  VInlineString b;
  std::memcpy(&b, &a, sizeof b);
  b.RetainInPlace();
  EXPECT_EQ(a.GetRefCount(), 2);
  EXPECT_NE(a.fTag, b.fTag);
  EXPECT_EQ(a.fString, b.fString);

  // Export makes the shared buffer private.
  ASSERT_TRUE(b.PrepareForExport());
  EXPECT_NE(a.fString, b.fString);
  EXPECT_EQ(a.GetRefCount(), 1);
  EXPECT_EQ(b.GetRefCount(), 1);
  EXPECT_EQ(b.ToString(), VString("Café"));

  // A length cut below the capacity is exported exactly.
  VInlineString c;
  c.Init();
  c.FromInlineString(a);
  EXPECT_EQ(a.GetRefCount(), 2);
  c.fLength = 2;
  ASSERT_TRUE(c.PrepareForExport());
  EXPECT_EQ(c.fMaxLength, 2);
  EXPECT_EQ(c.ToString(), VString("Ca"));

  // Refilling from its own text is safe.
  a.FromUniChars(a.fString + 1, 2);
  EXPECT_EQ(a.ToString(), VString("af"));

  uLONG before = __VInlineString_tag.load();
  VInlineString d;
  d.Init();
  EXPECT_EQ(d.fTag, before);
  EXPECT_EQ(__VInlineString_tag.load(), before + 1);

  a.ReleaseBuffer();
  b.ReleaseBuffer();
  c.ReleaseBuffer();
  d.ReleaseBuffer();
  EXPECT_EQ(a.fString, nullptr);
  EXPECT_EQ(a.fLength, 0);
}
