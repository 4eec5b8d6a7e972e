#include "language/values/text/PascalStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace q7;

namespace {

struct P {
  unsigned char b[256];
  explicit P(const std::string& s = "") {
    b[0] = uint8_t(s.size());
    std::memcpy(b + 1, s.data(), s.size());
  }
  std::string str() const { return std::string(reinterpret_cast<const char*>(b + 1), b[0]); }
};

}  // namespace

TEST(PascalStrings, CompareFindDelete) {
  EXPECT_LT(pstrcmp(P("abc").b, P("abd").b), 0);
  EXPECT_EQ(pstrcmp(P("ab").b, P("abc").b), -1);
  EXPECT_EQ(pstrcmp(P().b, P().b), 0);
  EXPECT_GT(pstrcmp(P("b").b, P("abc").b), 0);
  EXPECT_EQ(pstrpos(P("lo").b, P("hello").b), 4);
  EXPECT_EQ(pstrpos(P("xyz").b, P("xy").b), 0);
  EXPECT_EQ(pstrpos(P().b, P("xy").b), 1);
  struct Case {
    short pos, count;
    const char* result;
  } deletes[] = {{4, 10, "hel"}, {1, 1, "ello"}, {2, 2, "hlo"}, {6, 1, "hello"}, {0, 1, "hello"}, {3, 0, "hello"}};
  for (const Case& k : deletes) {
    P p("hello");
    pstrdelete(p.b, k.pos, k.count);
    EXPECT_EQ(p.str(), k.result) << k.pos << "," << k.count;
  }
}

TEST(PascalStrings, ConcatCutsAt255InEveryAliasing) {
  std::string a(200, 'a'), b(100, 'b'), expected = a + std::string(55, 'b');
  P pa(a), pb(b), dest;
  pstrconcat(dest.b, pa.b, pb.b);
  EXPECT_EQ(dest.str(), expected);
  pstrconcat(pa.b, pa.b, pb.b);
  EXPECT_EQ(pa.str(), expected);
  P pa2(a);
  pstrconcat(pb.b, pa2.b, pb.b);
  EXPECT_EQ(pb.str(), expected);
}

TEST(PascalStrings, SlicesAndPieces) {
  P dest;
  p2cCopy(dest.b, 256, P("hello").b, 2, 3);
  EXPECT_EQ(dest.str(), "ell");
  p2cCopy(dest.b, 3, P("hello").b, 2, 3);
  EXPECT_EQ(dest.str(), "el");
  p2cCopy(dest.b, 256, P("hello").b, 4, 99);
  EXPECT_EQ(dest.str(), "lo");
  p2cCopy(dest.b, 256, P("hello").b, 6, 1);
  EXPECT_EQ(dest.str(), "");

  P ab("ab"), defgh("defgh");
  unsigned char small[8];
  p2cConcat(small, 8, ab.b, 'c', defgh.b, -1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(small + 1), small[0]), "abcdefg");
  p2cConcat(ab.b, 256, ab.b, '-', ab.b, -1);  // the destination among the pieces
  EXPECT_EQ(ab.str(), "ab-ab");
}

TEST(PascalStrings, ZeroTerminatedInPlace) {
  char buf[400];
  std::memset(buf, 'x', 300);
  buf[300] = 0;
  EXPECT_EQ(c2pStr(buf), 255);
  EXPECT_EQ(uint8_t(buf[0]), 255);
  char s[] = "abc";
  EXPECT_EQ(c2pStr(s), 3);
  EXPECT_EQ(std::memcmp(s, "\x03" "abc", 4), 0);
  p2cStr(reinterpret_cast<unsigned char*>(s));
  EXPECT_STREQ(s, "abc");
  P p;
  c2pStrCopy("hey", p.b);
  EXPECT_EQ(p.str(), "hey");
}
