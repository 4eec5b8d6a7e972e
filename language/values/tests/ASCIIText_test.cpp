#include "language/values/text/ASCIIText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DateTestSupport.h"
#include "language/values/runtime/MacHandles.h"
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

namespace {

char** Block(const std::string& bytes) {
  char** h = nouvhandle(int(bytes.size()));
  if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

// The block's bytes; the block is freed.
std::string Take(char** h) {
  std::string bytes = h ? std::string(*h, size_t(GetHandleSize(h))) : "<none>";
  effhandle(h);
  return bytes;
}

}  // namespace

TEST(ASCIIText, Base64Blocks) {
  // RFC 4648 vectors.
  struct Case {
    const char* bytes;
    const char* text;
  } cases[] = {{"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
  for (const Case& k : cases) {
    char** in = Block(k.bytes);
    char** text = Block(k.text);
    EXPECT_EQ(Take(Base64Encode(in)), k.text);
    EXPECT_EQ(Take(Base64Decode(text)), k.bytes);
    EXPECT_EQ(Take(in), k.bytes);  // the input is left alone
    effhandle(text);
  }
  std::string big(100000, '\xFF');
  char** in = Block(big);
  char** encoded = Base64Encode(in);
  ASSERT_TRUE(encoded);
  EXPECT_EQ(std::memchr(*encoded, '\n', size_t(GetHandleSize(encoded))), nullptr);
  EXPECT_EQ(Take(Base64Decode(encoded)), big);
  effhandle(encoded);
  effhandle(in);
  // Null and empty blocks give a new empty block, not null.
  EXPECT_EQ(Take(Base64Encode(nullptr)), "");
  EXPECT_EQ(Take(Base64Decode(nullptr)), "");
  char** empty = Block("");
  EXPECT_EQ(Take(Base64Encode(empty)), "");
  effhandle(empty);
  char** bad = Block("Zm9v!!");
  EXPECT_EQ(Base64Decode(bad), nullptr);
  effhandle(bad);
  char** spaced = Block("Zm9v\r\nYmFy");
  EXPECT_EQ(Take(Base64Decode(spaced)), "foobar");
  effhandle(spaced);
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
