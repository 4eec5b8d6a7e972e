#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "platform/bedrock/text/VString.h"
#include "platform/bedrock/values/VUUID.h"

using namespace vkit;

TEST(VUUID, GeneratedAreVersion4DistinctAndNotNull) {
  std::set<VUUID> seen;
  for (int i = 0; i < 200; ++i) {
    VUUID u(true);
    EXPECT_FALSE(u.IsNull());
    EXPECT_EQ(u.GetBuffer()[6] >> 4, 4);           // version 4
    EXPECT_EQ(u.GetBuffer()[8] & 0xC0, 0x80);      // RFC 4122 variant
    EXPECT_TRUE(seen.insert(u).second);
  }
  VUUID u;
  EXPECT_TRUE(u.IsNull());
  u.Regenerate();
  EXPECT_FALSE(u.IsNull());
  EXPECT_TRUE(VUUID::sNullUUID.IsNull());
  EXPECT_TRUE(VUUID(false).IsNull());
}

TEST(VUUID, TextForms) {
  VUUIDBuffer b = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10};
  VUUID u(b);
  VString s;
  u.GetString(s);
  EXPECT_EQ(s.ToUTF8(), "0123456789ABCDEFFEDCBA9876543210");
  u.GetString(s, true);
  EXPECT_EQ(s.ToUTF8(), "01234567-89AB-CDEF-FEDC-BA9876543210");

  for (const char* text : {"0123456789ABCDEFFEDCBA9876543210", "0123456789abcdeffedcba9876543210",
                           "01234567-89ab-CDEF-fedc-BA9876543210", "{01234567-89AB-CDEF-FEDC-BA9876543210}"}) {
    VUUID r;
    r.FromString(VString(text));
    EXPECT_EQ(r, u) << text;
  }
  for (const char* bad : {"", "0123", "0123456789ABCDEFFEDCBA987654321G", "01234567-89AB-CDEF-FEDC_BA9876543210",
                          "0123456789ABCDEFFEDCBA98765432100", "{0123456789ABCDEFFEDCBA9876543210}"}) {
    VUUID r(true);
    r.FromString(VString(bad));
    EXPECT_TRUE(r.IsNull()) << bad;
  }
  VUUID::sNullUUID.GetString(s);
  EXPECT_EQ(s.ToUTF8(), std::string(32, '0'));
}

TEST(VUUID, NullMeansZeroBytesAndConversions) {
  VUUID u(true);
  u.SetNull(false);  // a real identifier stays what it is
  EXPECT_FALSE(u.IsNull());
  u.SetNull(true);
  EXPECT_EQ(u, VUUID::sNullUUID);
  VUUIDBuffer zero{};
  EXPECT_TRUE(VUUID(zero).IsNull());

  VUUID a(true), b;
  VString text;
  a.GetString(text);
  b.FromValue(text);  // from a string value
  EXPECT_TRUE(b.EqualToSameKind(a));
  b.FromValue(VString("not a uuid"));
  EXPECT_TRUE(b.IsNull());
  EXPECT_EQ(a.GetLong(), 0);
  EXPECT_LT(VUUID::sNullUUID.CompareToSameKind(a), 0);
  std::unique_ptr<VUUID> clone(a.Clone());
  EXPECT_EQ(a.CompareToSameKind(*clone), 0);
}
