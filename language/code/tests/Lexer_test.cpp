#include <gtest/gtest.h>

#include <string>

#include "language/code/parser/CLex.h"
#include "language/code/tokens/TokenKinds.h"

using namespace q7;

namespace {

// Every token character the lexer hands out, with the two-character operators as "@n".
std::u16string Read(std::u16string_view text, bool objectSyntax = false, bool operators = false) {
  CLex lex(text, objectSyntax, CLex::kObjectSyntaxOfDatabase);
  std::u16string out;
  vkit::UniChar c;
  while (lex.NextTokenChar(c)) {
    const int32_t code = operators ? GetOperFromString(lex, c) : c;
    if (code > 0xFFFF) {
      out += u'@';
      out += char16_t(u'a' + (code & 0xFF));
    } else {
      out += char16_t(code);
    }
  }
  return out;
}

}  // namespace

TEST(Lexer, MarkersAreInvisibleButCounted) {
  const char16_t onlyMarkers[] = {1, u'x', u'x'};
  CLex lex(std::u16string_view(onlyMarkers, 3), false, CLex::kObjectSyntaxOff);
  vkit::UniChar c = u'?';
  EXPECT_FALSE(lex.NextChar(c));
  EXPECT_TRUE(lex.AtEnd());

  const char16_t text[] = {u'a', 0, u'z', u'b', 2, 1, 1, 1, u'c'};
  CLex marked(std::u16string_view(text, 9), false, CLex::kObjectSyntaxOff);
  EXPECT_EQ(marked.GetChar(c, 1), 4);  // "a", the marker and its unit, "b"
  EXPECT_EQ(c, u'b');
  EXPECT_EQ(marked.GetChar(c, 2), 9);
  EXPECT_EQ(c, u'c');
  EXPECT_EQ(marked.GetChar(c, 3), 0);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(Read(std::u16string_view(text, 9)), u"abc");
}

TEST(Lexer, TokenCharacters) {
  struct Case {
    std::u16string text;
    bool objectSyntax;
    std::u16string expected;
  } cases[] = {
      {u"a<>b", false, u"a\u25CAb"},
      {u"a->b", false, u"a\u00BBb"},
      {u"a?", false, u"a\u2020"},
      {u"?1?", false, u"\u20201\u2020"},
      {u"?+?-??", false, u"?+?-?\u2020"},  // read raw: the last "?" ends the line
      {u"s[[1]]", false, u"s\u22641\u2265"},
      {u"a]]", true, u"a]]"},  // object syntax without an open character reference
      {u"\u2264\u2265", false, u"\u2264\u2265"},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.text, c.objectSyntax), c.expected) << std::string(c.text.begin(), c.text.end());
}

TEST(Lexer, RightStringNeedsAnOpenCharacterReferenceWithObjectSyntax) {
  CLex lex(u"]]", true, CLex::kObjectSyntaxOfDatabase);
  lex.PushContext(CLex::kCharacterReference);
  vkit::UniChar c;
  ASSERT_TRUE(lex.NextTokenChar(c));
  EXPECT_EQ(c, 0x2265);
  EXPECT_TRUE(lex.AtEnd());
}

TEST(Lexer, TwoCharacterOperators) {
  // "<" followed by "<>" is "<" then the interprocess sign; "\\" is the shift.
  EXPECT_EQ(Read(u"a<<>b", false, true), u"a<\u25CAb");
  EXPECT_EQ(Read(u":=*+*/<=>=^|>><<\\\\?+?-??" u"//", false, true), u"@b@c@d@f@g@h@i@l@l@m@o@p@r");
  EXPECT_EQ(Read(u"\\", false, true), u"@q");
  EXPECT_EQ(Read(u"\\a", false, true), u"@qa");
  EXPECT_EQ(Read(u"::+", false, true), u"::+");
}

TEST(Lexer, IdentifierSeparators) {
  CLex lex(u"x:=", false, CLex::kObjectSyntaxOff);
  EXPECT_FALSE(lex.IsIdentifierSeparator(u'x', 0));
  EXPECT_TRUE(lex.IsIdentifierSeparator(u':', 1));
  for (char16_t c : std::u16string(u" \t!',.@_0aZ\u00E9")) EXPECT_FALSE(lex.IsIdentifierSeparator(c, 0)) << int(c);
  for (char16_t c : std::u16string(u"\"#$%&()*+-/;<=>?\\^`{|}~\u00A5\u00A7\u00B1\u00BB\u2018\u2020\u2264\u2265\u25CA"))
    EXPECT_TRUE(lex.IsIdentifierSeparator(c, 0)) << int(c);

  CLex brackets(u"[[]]", false, CLex::kObjectSyntaxOff);
  EXPECT_TRUE(brackets.IsIdentifierSeparator(u'[', 0));
  EXPECT_FALSE(brackets.IsIdentifierSeparator(u'[', 1));
  EXPECT_TRUE(brackets.IsIdentifierSeparator(u']', 2));
  EXPECT_FALSE(brackets.IsIdentifierSeparator(u']', 3));
  CLex dots(u"[a", true, CLex::kObjectSyntaxOfDatabase);
  EXPECT_TRUE(dots.IsIdentifierSeparator(u'[', 0));
}

TEST(Lexer, BracketDecisionFollowsTheLastKinds) {
  struct Case {
    uint8_t previous, latest;
    int expected;
  } cases[] = {
      {plusrien, plusrien, 1}, {variab, operation, 1},   {variab, assigne, 1},    {plusrien, leftstring, 1},
      {plusrien, variab, 2},   {plusrien, parend, 2},    {plusrien, tokenMember, 2}, {plusrien, localvar, 2},
      {variab, pointeur, 2},   {pareng, pointeur, 1},    {rightstring, pointeur, 1}, {constante, pointeur, 0},
      {plusrien, constante, 0}, {plusrien, comment, 0},
  };
  for (const Case& c : cases) {
    CLex lex(u"", false, CLex::kObjectSyntaxOff);
    lex.RecordKind(c.previous);
    lex.RecordKind(c.latest);
    EXPECT_EQ(lex.AcceptTableOrSbscript(), c.expected) << int(c.previous) << " " << int(c.latest);
  }
}
