#include "language/values/text/ASCIIText.h"

#include <gtest/gtest.h>

#include "DateTestSupport.h"
#include "language/values/text/TextStyles.h"

using namespace vkit;
using namespace q7;

TEST(ASCIIText, EqualAndFind) {
  EXPECT_TRUE(EqualASCIIString(VString("ABC"), VString("abc")));
  EXPECT_FALSE(EqualASCIIString(VString("\xC3\x89"), VString("\xC3\xA9")));  // only A to Z fold
  EXPECT_FALSE(EqualASCIIString(VString(), VString()));
  EXPECT_FALSE(EqualASCIIString(VString("ab"), VString("abc")));
  EXPECT_TRUE(EqualASCIIString(VString("Content-Type"), "content-type"));
  EXPECT_FALSE(EqualASCIIString(VString("x"), static_cast<const char*>(nullptr)));
  EXPECT_TRUE(EqualASCIIString(u"HoSt", "host"));
  struct Case {
    const char* text;
    const char* pattern;
    sLONG at;
  } cases[] = {
      {"xcontent-typex", "Content-Type", 2},
      {"abc", "", 1},
      {"ab", "abc", 0},
      {"aaab", "aab", 2},         // the failure table backs up inside a partial match
      {"abababca", "ABABCA", 3},
      {"abcabd", "abd", 4},
      {"abc", "x", 0},
      {"", "", 1},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(FindASCIIString(VString(k.text), k.pattern), k.at) << k.text << " / " << k.pattern;
    EXPECT_EQ(FindASCIIString(VString(k.text), VString(k.pattern)), k.at) << k.text << " / " << k.pattern;
  }
  EXPECT_EQ(FindASCIIString(u"xHTTPx", "http"), 2);
  EXPECT_EQ(_FindASCIIUniCString(u"xHTTPx", 6, u"http", 4, true), 0);
}

TEST(ASCIIText, Base64Blocks) {
  // RFC 4648 vectors.
  struct Case {
    const char* bytes;
    const char* text;
  } cases[] = {{"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
  for (const Case& k : cases) {
    std::string in(k.bytes), text(k.text);
    auto encoded = Base64Encode(&in);
    ASSERT_TRUE(encoded);
    EXPECT_EQ(*encoded, k.text);
    auto decoded = Base64Decode(&text);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, k.bytes);
  }
  std::string big(100000, '\xFF');
  auto encoded = Base64Encode(&big);
  ASSERT_TRUE(encoded);
  EXPECT_EQ(encoded->find('\n'), std::string::npos);
  EXPECT_EQ(*Base64Decode(encoded.get()), big);
  auto none = Base64Encode(nullptr);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
  std::string bad("Zm9v!!");
  EXPECT_FALSE(Base64Decode(&bad));
  std::string spaced("Zm9v\r\nYmFy");
  EXPECT_EQ(*Base64Decode(&spaced), "foobar");
}

TEST(ASCIIText, StylesAndJustification) {
  for (uLONG face = 0; face < 128; ++face) EXPECT_EQ(StyleToFontFace(VFontFaceToStyle(face)), face);
  EXPECT_EQ(VFontFaceToStyle(1), 2);   // italic
  EXPECT_EQ(VFontFaceToStyle(2), 1);   // bold
  EXPECT_EQ(VFontFaceToStyle(64), 8);  // outline
  EXPECT_EQ(VFontFaceToStyle(0x180), 0);  // bits beyond the seven are dropped
  struct Case {
    short legacy;
    bool useDefault, defaultRToL, mainRToL;
    sLONG justification;
  } cases[] = {{8, false, false, false, 0}, {9, false, false, false, 2}, {10, true, true, false, 0},
               {11, false, false, false, 1}, {0, false, false, false, 7}, {0, true, false, false, 0},
               {0, true, true, false, 2},    {0, true, true, true, 0}};
  for (const Case& k : cases)
    EXPECT_EQ(ObjTextJustToVKITJustification(k.legacy, k.useDefault, k.defaultRToL, k.mainRToL), k.justification);
  const sLONG toAlign[] = {7, 0, 2, 1, 7, 3, 7};
  for (sLONG j = 0; j < 7; ++j) EXPECT_EQ(JustificationToAlign(j), toAlign[j]) << j;
  const sLONG toJust[] = {1, 3, 2, 5, 0, 0};
  for (sLONG a = 0; a < 6; ++a) EXPECT_EQ(AlignToJustification(a), toJust[a]) << a;
}

TEST(ASCIIText, ResourceStringsWithFallback) {
  VString text("old");
  GetApplicationResourceString(22, 3, text, "fallback");
  EXPECT_EQ(text.ToUTF8(), "fallback");
  text = VString("old");
  GetApplicationResourceString(22, 3, text, nullptr);
  EXPECT_EQ(text.ToUTF8(), "old");
  auto* localization = new q7test::TableLocalization;
  localization->fLists[{22, 3}] = "found";
  q7test::StLocalization installed(localization);
  GetApplicationResourceString(22, 3, text, "fallback");
  EXPECT_EQ(text.ToUTF8(), "found");
}
