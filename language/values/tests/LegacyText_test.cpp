#include "language/values/text/LegacyText.h"

#include <gtest/gtest.h>

#include "LegacyTestSupport.h"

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

TEST(LegacyText, TextBlocksStopAt32000Bytes) {
  q7test::StDefaultScript roman(0);
  std::string block("x");
  EXPECT_EQ(VStringToQ7TextHandle(VString(), block), 0);
  EXPECT_TRUE(block.empty());
  EXPECT_EQ(VStringToQ7TextHandle(VString(std::u16string(40000, u'a')), block), 0);
  EXPECT_EQ(block.size(), 32000u);
  EXPECT_EQ(VStringToQ7TextHandle(VString("Caf\xC3\xA9\xE2\x80\xA8"), block), 0);
  EXPECT_EQ(block, std::string("Caf\x8E\r"));

  q7test::StDefaultScript japanese(1);
  // 16001 two-byte characters: the last one would cross the limit and is left out whole.
  EXPECT_EQ(VStringToQ7TextHandle(VString(std::u16string(16001, u'\u3042')), block), 0);
  EXPECT_EQ(block.size(), 32000u);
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
}
