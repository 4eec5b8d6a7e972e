#include "language/values/text/LegacyText.h"

#include <gtest/gtest.h>

#include <string>

#include "LegacyTestSupport.h"
#include "language/values/runtime/MacHandles.h"

using namespace vkit;
using namespace q7;

TEST(LegacyText, MacBytesToStringOneUnitPerCharacter) {
  q7test::StDefaultScript roman(0);
  VString s("old");
  const unsigned char bytes[] = {'C', 'a', 'f', 0x8E};  // "Café" in Mac Roman
  EXPECT_TRUE(MacStringToVString(bytes, 4, s));
  EXPECT_EQ(s, VString("Caf\xC3\xA9"));
  EXPECT_TRUE(MacStringToVString(bytes, 0, s));
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_FALSE(MacStringToVString(bytes, 4, s, nullptr));
  EXPECT_TRUE(s.IsEmpty());

  q7test::StDefaultScript japanese(1);
  const unsigned char jis[] = {0x82, 0xA0, 'A', 0xB1};  // あ, A, half-width ｱ
  EXPECT_TRUE(MacStringToVString(jis, 4, s));
  EXPECT_EQ(s, VString(u"\u3042A\uFF71"));
}

namespace {

std::string BytesOf(char** block) { return block ? std::string(*block, size_t(GetHandleSize(block))) : "<none>"; }

}  // namespace

TEST(LegacyText, TextBlocksStopAt32000Bytes) {
  q7test::StDefaultScript roman(0);
  char* notABlock = nullptr;
  char** block = &notABlock;  // the result replaces whatever the variable held
  EXPECT_EQ(VStringToQ7TextHandle(VString(), &block), 0);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(VStringToQ7TextHandle(VString(std::u16string(40000, u'a')), &block), 0);
  EXPECT_EQ(GetHandleSize(block), 32000);
  effhandle(&block);
  EXPECT_EQ(VStringToQ7TextHandle(VString("Caf\xC3\xA9\xE2\x80\xA8"), &block), 0);
  EXPECT_EQ(BytesOf(block), "Caf\x8E\r");
  effhandle(&block);

  // The inline text of a Unicode text cell: none without buffer.
  VInlineString inlineText;
  inlineText.Init();
  EXPECT_EQ(VStringToQ7TextHandle(inlineText, &block), 0);
  EXPECT_EQ(block, nullptr);
  ASSERT_TRUE(inlineText.FromString(VString("d\xC3\xA9j\xC3\xA0")));
  EXPECT_EQ(VStringToQ7TextHandle(inlineText, &block), 0);
  EXPECT_EQ(BytesOf(block), "d\x8Ej\x88");
  inlineText.ReleaseBuffer();

  // Into an existing block: the last byte stays out of the conversion.
  EXPECT_EQ(VStringToQ7TextHandle(VString(std::u16string(40000, u'b')), block), 0);
  EXPECT_EQ(GetHandleSize(block), 31999);
  EXPECT_EQ(VStringToQ7TextHandleUnbounded(VString("xy"), block), 0);
  EXPECT_EQ(BytesOf(block), "xy");
  EXPECT_EQ(VStringToQ7TextHandle(VString(), block), 0);
  EXPECT_EQ(GetHandleSize(block), 0);
  EXPECT_EQ(VStringToQ7TextHandle(VString("xy"), static_cast<char**>(nullptr)), -3);
  effhandle(&block);

  q7test::StDefaultScript japanese(1);
  // 16001 two-byte characters: the last one would cross the limit and is left out whole.
  EXPECT_EQ(VStringToQ7TextHandle(VString(std::u16string(16001, u'\u3042')), &block), 0);
  EXPECT_EQ(GetHandleSize(block), 32000);
  EXPECT_EQ(VStringToQ7TextHandle(VString(std::u16string(16001, u'\u3042')), block), 0);
  EXPECT_EQ(GetHandleSize(block), 31998);
  effhandle(&block);
}

TEST(LegacyText, WholeCharactersWithinALimit) {
  const unsigned char text[] = {'a', 0x82, 0xA0, 'b', 0x82, 0xA2};  // a, あ, b, い in Shift-JIS
  {
    q7test::StDefaultScript roman(0);
    EXPECT_EQ(WholeCharsLength(text, 6, 2), 2);  // one byte, one character
  }
  q7test::StDefaultScript japanese(1);
  struct Case {
    sLONG length, max, fit;
  } cases[] = {{6, 10, 6}, {6, 6, 6}, {6, 5, 4}, {6, 2, 1}, {6, 3, 3}, {6, 0, 0}, {0, 4, 0}, {-1, 4, 0}};
  for (const Case& k : cases) EXPECT_EQ(WholeCharsLength(text, k.length, k.max), k.fit) << k.length << "/" << k.max;
}

TEST(LegacyText, PascalStringsReportCutting) {
  q7test::StDefaultScript roman(0);
  struct Case {
    VString text;
    sLONG size;
    int length;
    bool cut;
  } cases[] = {
      {VString(std::u16string(300, u'a')), 256, 255, true},
      {VString("abcdefghij"), 256, 10, false},
      {VString("abcdefghij"), 5, 4, true},
      {VString("abc"), 999, 3, false},  // sizes above 256 count as 256
      {VString(), 256, 0, false},
  };
  for (const Case& k : cases) {
    unsigned char p[256];
    bool cut = !k.cut;
    EXPECT_EQ(VStringToMacPString(k.text, p, k.size, &cut), 0);
    EXPECT_EQ(p[0], k.length) << k.text.ToUTF8();
    EXPECT_EQ(cut, k.cut) << k.text.ToUTF8();
  }
  unsigned char p[256];
  VStringToMacPString(VString("Caf\xC3\xA9"), p, 256);
  EXPECT_EQ(MacPStringToVString(p), VString("Caf\xC3\xA9"));

  // The inline text of a Unicode text cell, the same way.
  VInlineString inlineText;
  inlineText.Init();
  bool cut = true;
  VStringToMacPString(inlineText, p, 256, &cut);
  EXPECT_EQ(p[0], 0);
  EXPECT_FALSE(cut);
  ASSERT_TRUE(inlineText.FromString(VString(std::u16string(300, u'a'))));
  VStringToMacPString(inlineText, p, 256, &cut);
  EXPECT_EQ(p[0], 255);
  EXPECT_TRUE(cut);
  inlineText.ReleaseBuffer();

  // Never inside a two-byte character.
  q7test::StDefaultScript japanese(1);
  VStringToMacPString(VString(u"a\u3042\u3044"), p, 5, &cut);
  EXPECT_EQ(p[0], 3);
  EXPECT_TRUE(cut);
}
