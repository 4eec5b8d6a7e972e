#include <gtest/gtest.h>

#include <cstdint>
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

// Appends grow the buffer by doubling and write in place while it is the record's alone;
// a shared buffer is left as it was.
TEST(TextVInlineString, AppendsInPlaceOnlyWhenAlone) {
  VInlineString a;
  a.Init();
  const UniChar ab[] = {u'a', u'b'};
  ASSERT_TRUE(a.AppendUniChars(ab, 0));
  EXPECT_EQ(a.fString, nullptr);
  size_t moves = 0;
  const UniChar* last = nullptr;
  for (int i = 0; i < 1000; ++i) {
    const uLONG tag = a.fTag;
    ASSERT_TRUE(a.AppendUniChars(ab, 2));
    EXPECT_NE(a.fTag, tag);
    if (a.fString != last) ++moves;
    last = a.fString;
  }
  EXPECT_EQ(a.fLength, 2000);
  EXPECT_GE(a.fMaxLength, 2000);
  EXPECT_EQ(a.fString[2000], 0);
  EXPECT_LE(moves, 12u);  // about log2(2000 / 8) + 1 buffers
  EXPECT_EQ(a.fString[0], u'a');
  EXPECT_EQ(a.fString[1999], u'b');

  VInlineString b;
  std::memcpy(&b, &a, sizeof b);
  b.RetainInPlace();
  const UniChar* shared = a.fString;
  ASSERT_TRUE(a.AppendUniChars(ab, 1));
  EXPECT_NE(a.fString, shared);
  EXPECT_EQ(b.fString, shared);
  EXPECT_EQ(b.fLength, 2000);
  EXPECT_EQ(b.fString[2000], 0);
  EXPECT_EQ(a.fLength, 2001);
  EXPECT_EQ(b.GetRefCount(), 1);

  // Too long: refused, the record unchanged.
  EXPECT_FALSE(a.AppendUniChars(ab, INT32_MAX));
  EXPECT_FALSE(a.AppendUniChars(ab, -1));
  EXPECT_EQ(a.fLength, 2001);
  a.ReleaseBuffer();
  b.ReleaseBuffer();
}
