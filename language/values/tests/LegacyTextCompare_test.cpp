#include "language/values/text/LegacyTextCompare.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CellTestHelpers.h"
#include "LegacyTestSupport.h"

using namespace vkit;
using namespace q7;

namespace {

sLONG Compare(const std::string& a, const std::string& b, sLONG mode) {
  return CompareStringQ7(a.data(), b.data(), sLONG(a.size()), sLONG(b.size()), mode);
}

}  // namespace

TEST(LegacyTextCompare, OrderAndLike) {
  q7test::StDefaultScript roman(0);
  struct Case {
    std::string a, b;
    sLONG mode, result;
  } cases[] = {
      {"abc", "abd", 0, kQ7Before},
      {"abd", "abc", 0, kQ7After},
      {"abc", "abc", 0, kQ7Equal},
      {"abc", "ABC", 0, kQ7Before},  // ordering counts case
      {"abc", "ABC", 1, kQ7Equal},   // like does not
      {"Caf\x8E", "cafe", 1, kQ7Equal},
      {"anything", "@", 1, kQ7Equal},
      {"", "@", 1, kQ7Equal},
      {"hello", "he@", 1, kQ7Equal},
      {"hello", "x@", 1, kQ7Before},
      {"", "", 0, kQ7Equal},
      {"", "a", 0, kQ7Before},
  };
  for (const Case& k : cases) EXPECT_EQ(Compare(k.a, k.b, k.mode), k.result) << k.a << " / " << k.b;
  EXPECT_EQ(CompareStringQ7("a", "b", -4, 0, 0), kQ7Equal);  // negative lengths are empty texts
}

TEST(LegacyTextCompare, LongTextsAreComparedInFull) {
  q7test::StDefaultScript roman(0);
  std::string a(600, 'a'), b(600, 'a');
  b[599] = 'b';
  EXPECT_EQ(Compare(a, b, 0), kQ7Before);
  EXPECT_EQ(Compare(b, a, 0), kQ7After);
  EXPECT_EQ(Compare(a, a, 0), kQ7Equal);
  EXPECT_EQ(Compare(a, std::string(300, 'a') + "@", 1), kQ7Equal);
}

TEST(LegacyTextCompare, RelquelqAndEmptyTexts) {
  q7test::StDefaultScript roman(0);
  auto fix = [](const std::string& bytes) {
    champvar cv = test::Cell(kCV_StrFix, 80);
    cv.FixPString()[0] = uint8_t(bytes.size());
    std::memcpy(cv.FixPString() + 1, bytes.data(), bytes.size());
    return cv;
  };
  champvar empty24 = fix(""), letter24 = fix("a"), ats24 = fix("@@@"), atA24 = fix("@a");
  champvar noBlock = test::Cell(kCV_Text), text = test::TextCell("abc"), wholeBlock = test::TextCell("abc");
  champvar other = test::LongCell(9);
  ccrecord whole = wholeBlock.GetText();
  whole.fLength = -1;  // the block's size
  wholeBlock.SetText(whole);
  champvar pastBlock = test::TextCell("abc");
  ccrecord past = pastBlock.GetText();
  past.fLength = 300;  // never read beyond the block
  pastBlock.SetText(past);
  struct Case {
    const champvar &a, &b;
    sLONG result;
  } cases[] = {
      {empty24, noBlock, kQ7Equal},   {letter24, noBlock, kQ7After}, {ats24, noBlock, kQ7Equal},
      {letter24, text, kQ7Before},    {text, letter24, kQ7After},    {text, wholeBlock, kQ7Equal},
      {text, pastBlock, kQ7Equal},    {noBlock, empty24, kQ7Equal},  {noBlock, text, kQ7Before},
      {text, noBlock, kQ7After},      {text, other, kQ7Before},      {other, text, kQ7Before},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(relquelq(cases[i].a, cases[i].b), cases[i].result) << i;
  EXPECT_TRUE(_equalEmptyString(ats24));
  EXPECT_FALSE(_equalEmptyString(atA24));
  EXPECT_TRUE(_equalEmptyString(noBlock));
  for (champvar* cv : {&text, &wholeBlock, &pastBlock}) effcv(*cv);
}

TEST(LegacyTextCompare, FirstCharacterCodeAndTruncation) {
  const unsigned char two[] = {136, 159, 'a'};
  {
    q7test::StDefaultScript roman(0);
    EXPECT_FALSE(scriptmanager);
    EXPECT_EQ(firstAsciiDoubleByteValue(two, 3), 136);
    unsigned char p[] = {4, 'a', 'b', 'c', 'd'};
    _truncate(p, 2);
    EXPECT_EQ(p[0], 2);
  }
  q7test::StDefaultScript japanese(1);
  EXPECT_TRUE(scriptmanager);
  EXPECT_EQ(firstAsciiDoubleByteValue(two, 3), 136 * 256 + 159);
  EXPECT_EQ(firstAsciiDoubleByteValue("A", 1), 'A');
  EXPECT_EQ(firstAsciiDoubleByteValue(two, 0), 0);
  EXPECT_EQ(firstAsciiDoubleByteValue("\xB1", 1), 0xB1);  // half-width katakana: one byte
  // Ten bytes ending in a two-byte character, cut to nine: the character goes whole.
  unsigned char p[] = {10, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0x82, 0xA0};
  _truncate(p, 9);
  EXPECT_EQ(p[0], 8);
  EXPECT_EQ(std::memcmp(p + 1, "abcdefgh", 8), 0);
}
