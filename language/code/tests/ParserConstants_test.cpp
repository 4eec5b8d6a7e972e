#include <gtest/gtest.h>

#include "ParserTestSupport.h"

using namespace q7;
using namespace q7test;

namespace {

class SourceConstants : public ParserTest {};

}  // namespace

TEST_F(SourceConstants, TextEscapes) {
  struct Case {
    std::u16string literal;
    std::string value;
  } cases[] = {
      {u"\"a\\\"b\"", "a\"b"},   {u"\"\\q\"", "\\q"},     {u"\"\\t\\T\"", "\t\t"}, {u"\"\\\\\"", "\\"},
      {u"\"\\n\\r\"", "\n\r"},   {u"\"\\'\\?\"", "'?"},   {u"\"open", "open"},     {u"\"end\\", "end\\"},
      {u"\"\u00E9t\u00E9\"", "\xC3\xA9t\xC3\xA9"},
      {u"\"\\x01\\x1F\"", "\x01\x1F"},  // control characters as tokens-to-text writes them
      {u"\"\\x41\\x2\"", "\\x41\\x2"},  // anything else stays as typed
  };
  for (const Case& c : cases) {
    champoper t = First(c.literal);
    EXPECT_EQ(t.GetKind(), constante);
    EXPECT_EQ(t.GetSubtype(), kCV_String);
    EXPECT_EQ(StringAt(t, 4), c.value) << std::string(c.literal.begin(), c.literal.end());
  }
}

TEST_F(SourceConstants, InternationalDates) {
  struct Case {
    std::u16string literal;
    sWORD day, month, year;
  } cases[] = {
      {u"!2024-02-30!", 30, 2, 2024}, {u"!0000-00-00!", 0, 0, 0}, {u"! 2024 - 1 - 5 !", 5, 1, 2024},
      {u"!1-12-31", 31, 12, 1},
  };
  for (const Case& c : cases) {
    champoper t = First(c.literal);
    ASSERT_EQ(t.GetKind(), constante) << std::string(c.literal.begin(), c.literal.end());
    EXPECT_EQ(t.GetSubtype(), kCV_Date);
    EXPECT_EQ(t.Get<sWORD>(4), c.day);
    EXPECT_EQ(t.Get<sWORD>(6), c.month);
    EXPECT_EQ(t.Get<sWORD>(8), c.year);
  }
  champoper t = First(u"!2024-13-01!");
  EXPECT_EQ(t.GetKind(), errchar);
  EXPECT_EQ(StringAt(t, 4), "!2024-13-01!");
  // A character outside dates breaks the constant; the parse goes on after it.
  EXPECT_EQ(StringAt(First(u"!2024*01-01!"), 4), "!2024*");
  EXPECT_EQ(Kinds(u"!2024*01-01!"), "errchar constante operation variab ");
  // Another form goes to the system's date reader.
  t = First(u"!01/05/2024!");
  EXPECT_EQ(t.GetKind(), constante);
  EXPECT_EQ(t.GetSubtype(), kCV_Date);
}

TEST_F(SourceConstants, InternationalTimes) {
  struct Case {
    std::u16string literal;
    sLONG seconds;
  } cases[] = {
      {u"?12:30:15?", 45015}, {u"?01:99:00?", 0}, {u"?5?", 18000}, {u"?00:00:00?", 0}, {u"?1:2:3", 3723},
  };
  for (const Case& c : cases) {
    champoper t = First(c.literal);
    ASSERT_EQ(t.GetKind(), constante) << std::string(c.literal.begin(), c.literal.end());
    EXPECT_EQ(t.GetSubtype(), kCV_Time);
    EXPECT_EQ(t.Get<sLONG>(4), c.seconds);
  }
  champoper t = First(u"?123456789012?");
  EXPECT_EQ(t.GetKind(), errchar);
  EXPECT_EQ(StringAt(t, 4), "?123456789012");
  EXPECT_EQ(StringAt(First(u"?12h?"), 4), "?12h");
}

TEST_F(SourceConstants, Numbers) {
  struct Case {
    std::u16string text;
    bool valid;
  } cases[] = {
      {u"1.5e3", true}, {u".5", true},  {u".5e3", false}, {u"1e", false},   {u"0x1F", true}, {u"0xG1", false},
      {u"12", true},    {u"1.", true},  {u"1e+5", true},  {u"1e-", false},  {u"1..2", false}, {u"1a", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CParser::ValidStringNumber(c.text, true, u'.'), c.valid) << std::string(c.text.begin(), c.text.end());
  EXPECT_FALSE(CParser::ValidStringNumber(u"0x1F", false, u'.'));
  EXPECT_TRUE(CParser::ValidStringNumber(u"1,5", false, u','));

  champoper t = First(u"0x1F");
  EXPECT_EQ(t.GetSubtype(), kCV_Long);
  EXPECT_EQ(t.GetFormat(), 1);
  EXPECT_EQ(t.Get<sLONG>(4), 31);
  EXPECT_EQ(First(u"0xFFFFFFFF").Get<sLONG>(4), -1);
  t = First(u"2.5e-1");
  EXPECT_EQ(t.GetSubtype(), kCV_Real);
  EXPECT_DOUBLE_EQ(t.Get<double>(4), 0.25);
  EXPECT_DOUBLE_EQ(First(u".5").Get<double>(4), 0.5);
  EXPECT_EQ(Kinds(u"1e3+2"), "constante operation constante ");
  EXPECT_EQ(Kinds(u"1e3e+2"), "variab operation constante ");
}

TEST(ParsePositiveInteger, Table) {
  struct Case {
    std::u16string text;
    sWORD value;
  } cases[] = {{u"65536", 0}, {u"40000", -25536}, {u"12a", 0}, {u"", 0}, {u"32767", 32767}, {u"007", 7}};
  for (const Case& c : cases)
    EXPECT_EQ(ParsePositiveInteger(c.text.data(), c.text.data() + c.text.size()), c.value);
}
