#include "language/values/text/BGString.h"

#include <gtest/gtest.h>

#include <string>

#include "LegacyTestSupport.h"

using namespace q7;

namespace {

BGString S(const char16_t* s) { return BGString(reinterpret_cast<const BGChar*>(s)); }

std::u16string U(const BGString& s) {
  return std::u16string(reinterpret_cast<const char16_t*>(s.c_str()), size_t(s.GetLength()));
}

}  // namespace

TEST(BGString, CopyOnWrite) {
  BGString a = S(u"abcdef");
  BGString b(a);
  EXPECT_TRUE(a.SharesBlockWith(b));
  EXPECT_EQ(a.GetRefCount(), 2);
  b.Insert(0, 'x');
  EXPECT_FALSE(a.SharesBlockWith(b));
  EXPECT_EQ(U(a), u"abcdef");
  EXPECT_EQ(U(b), u"xabcdef");
  BGString c;
  c = a;
  EXPECT_TRUE(c.SharesBlockWith(a));
  c.Delete(0, 1);
  EXPECT_EQ(U(a), u"abcdef");
  EXPECT_EQ(U(a.Mid(0)), u"abcdef");
  EXPECT_TRUE(a.Mid(0).SharesBlockWith(a));  // a slice of the whole string shares its block
  BGString empty;
  EXPECT_EQ(empty.GetRefCount(), -1);
  EXPECT_EQ(empty.c_str()[0], 0);
  a.Empty();
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(U(c), u"bcdef");
}

TEST(BGString, CapacityClasses) {
  struct Case {
    int n, capacity;
  } cases[] = {{1, 64}, {63, 64}, {64, 128}, {127, 128}, {128, 256}, {511, 512}, {512, 613}, {1000, 1199}};
  for (const Case& k : cases) {
    std::u16string text(size_t(k.n), u'a');
    EXPECT_EQ(S(text.c_str()).GetCapacity(), k.capacity) << k.n;
  }
  BGString grow;
  for (int i = 0; i < 2000; ++i) grow += BGChar('a' + i % 26);
  EXPECT_EQ(grow.GetLength(), 2000);
  EXPECT_EQ(grow[1999], 'a' + 1999 % 26);
  grow += grow;  // onto itself
  EXPECT_EQ(grow.GetLength(), 4000);
}

TEST(BGString, SlicesInsertsDeletes) {
  BGString s = S(u"abcdef");
  EXPECT_EQ(U(s.Mid(2, 100)), u"cdef");
  EXPECT_EQ(U(s.Mid(7)), u"");
  EXPECT_EQ(U(s.Mid(-3, 2)), u"ab");
  EXPECT_EQ(U(s.Left(-1)), u"");
  EXPECT_EQ(U(s.Left(3)), u"abc");
  EXPECT_EQ(U(s.Right(2)), u"ef");
  EXPECT_EQ(U(s.Right(99)), u"abcdef");
  BGString d = s;
  EXPECT_EQ(d.Delete(4, 10), 6);
  EXPECT_EQ(U(d), u"abcd");
  EXPECT_EQ(d.Delete(9, 1), 4);
  EXPECT_EQ(d.Delete(1, 0), 4);
  EXPECT_EQ(U(d), u"abcd");
  BGString ab = S(u"ab");
  EXPECT_EQ(ab.Insert(99, 'x'), 3);
  EXPECT_EQ(U(ab), u"abx");
  ab = S(u"ab");
  ab.Insert(-5, 'x');
  EXPECT_EQ(U(ab), u"xab");
  EXPECT_EQ(U(S(u"ab") + S(u"cd")), u"abcd");
  EXPECT_TRUE((BGString() + BGString()).IsEmpty());
  BGString t = S(u"  \tab");
  t.TrimLeft();
  EXPECT_EQ(U(t), u"ab");
}

TEST(BGString, FindAndReplace) {
  BGString s = S(u"abcdef");
  EXPECT_EQ(s.Find('c'), 2);
  EXPECT_EQ(s.Find('c', 3), -1);
  EXPECT_EQ(s.Find('a', 6), -1);
  EXPECT_EQ(s.FindNoCase(S(u"DEF"), 1), 3);
  EXPECT_EQ(s.FindNoCase(S(u"DEF"), 6), -1);
  EXPECT_EQ(s.FindNoCase(S(u"DEF"), 7), -1);
  EXPECT_EQ(s.FindNoCase(BGString(), 2), 0);
  EXPECT_EQ(s.FindNoCase(S(u"xyz"), 0), -1);
  struct Case {
    const char16_t *text, *from, *to, *result;
    int count;
  } cases[] = {
      {u"aaaa", u"aa", u"b", u"bb", 2},
      {u"xyz", u"aa", u"b", u"xyz", 0},
      {u"a-b-c", u"-", u"--", u"a--b--c", 2},
      {u"abc", u"", u"x", u"abc", 0},
      {u"abcabc", u"abc", u"", u"", 2},
  };
  for (const Case& k : cases) {
    BGString t = S(k.text);
    BGString shared(t);
    EXPECT_EQ(t.Replace(reinterpret_cast<const BGChar*>(k.from), reinterpret_cast<const BGChar*>(k.to)), k.count);
    EXPECT_EQ(U(t), k.result);
    EXPECT_EQ(U(shared), k.text);
  }
  const BGChar zeros[] = {'a', 0, 'a', 'b'};  // a text holding a 0 unit is searched whole
  BGString z;
  z.FromUniBlock(zeros, 4);
  EXPECT_EQ(z.Replace(reinterpret_cast<const BGChar*>(u"a"), reinterpret_cast<const BGChar*>(u"x")), 2);
  EXPECT_EQ(z[2], 'x');
  EXPECT_EQ(BGString::BGstrstr(s.c_str(), reinterpret_cast<const BGChar*>(u"cd")), s.c_str() + 2);
  EXPECT_EQ(BGString::BGstrstr(s.c_str(), reinterpret_cast<const BGChar*>(u"")), s.c_str());
  EXPECT_EQ(BGString::BGstrstr(reinterpret_cast<const BGChar*>(u""), reinterpret_cast<const BGChar*>(u"a")), nullptr);
}

TEST(BGString, TemplateTags) {
  struct Case {
    const char16_t* text;
    bool closing, comment;
    int at, length, number;
  } cases[] = {
      {u"x<row>y", false, false, 1, 5, 0},
      {u"x<ROW;12>y", false, false, 1, 8, 12},
      {u"x</row>y", true, false, 1, 6, 0},
      {u"<rows><row1><row x><row>", false, false, 19, 5, 0},
      {u"<row;1;2><row>", false, false, 9, 5, 0},
      {u"<row", false, false, -1, 0, 0},
      {u"a<!--col;12-->b", false, true, 1, 13, 12},
      {u"a<!--col-->b", false, true, 1, 10, 0},
      {u"a<!--col--", false, true, -1, 0, 0},
  };
  for (const Case& k : cases) {
    int32_t length = -1, number = -1;
    BGString text = S(k.text);
    const char16_t* name = k.comment ? u"col" : u"row";
    EXPECT_EQ(text.FindTag(0, S(name), &length, k.closing, &number, k.comment), k.at);
    EXPECT_EQ(length, k.length);
    EXPECT_EQ(number, k.number);
  }
  BGString content;
  int32_t number;
  BGString page = S(u"<b>bold</b>");
  EXPECT_EQ(page.GetLength(), 11);
  EXPECT_EQ(page.FindTagContent(0, S(u"b"), &number, content, false), 11);
  EXPECT_EQ(U(content), u"bold");
  EXPECT_EQ(S(u"<b>bold").FindTagContent(0, S(u"b"), &number, content, false), -2);
  EXPECT_EQ(S(u"bold").FindTagContent(0, S(u"b"), &number, content, false), -1);
}

TEST(BGString, LegacyBytes) {
  q7test::StDefaultScript roman(0);
  BGString s("Caf\x8E");
  EXPECT_EQ(U(s), u"Café");
  s += "\x80";  // ANSI (Windows) euro sign
  EXPECT_EQ(U(s), u"Café€");
  unsigned char p[256];
  s.ToMacPString(p, 256);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(p + 1), p[0]), "Caf\x8E\xDB");
  s.ToMacPString(p, 3);
  EXPECT_EQ(p[0], 2);
  BGString r("a.b");
  EXPECT_EQ(r.Replace(".", "\x8E"), 1);
  EXPECT_EQ(U(r), u"aéb");
}
