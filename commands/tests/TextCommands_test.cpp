// The text commands run from methods through the program's catalogue.
#include <cstdio>
#include <string>

#include "CommandsTestSupport.h"

namespace q7::test {
namespace {

using TextCommands = CommandsTest;
using LegacyTextCommands = LegacyCommandsTest;

TEST_F(TextCommands, LengthCountsUTF16Units) {
  ASSERT_EQ(Run({"a:=#16(\"hello\")", "b:=#16(\"\")", "c:=#16(\"\u00e9t\u00e9\")", "d:=#16(\"\U0001D11E\")",
                 "s:=\"abc\"", "e:=#16(s)"}),
            0);
  EXPECT_EQ(Text("a"), "5");
  EXPECT_EQ(Text("b"), "0");
  EXPECT_EQ(Text("c"), "3");
  EXPECT_EQ(Text("d"), "2");  // one character outside the basic plane: two units
  EXPECT_EQ(Text("e"), "3");
}

TEST_F(LegacyTextCommands, LengthCountsLegacyBytes) {
  ASSERT_EQ(Run({"a:=#16(\"hello\")", "c:=#16(\"\u00e9t\u00e9\")"}), 0);
  EXPECT_EQ(Text("a"), "5");
  EXPECT_EQ(Text("c"), "3");  // one byte each in the Mac code page
}

struct TextCase {
  const char* fExpression;
  const char* fExpected;
};

// Every case as "r:=<expression>", in both text modes: positions count the same there
// for these texts (one byte per character in the Mac code page).
const TextCase kTextCases[] = {
    // Substring at both ends.
    {"#12(\"hello\";0;2)", "he"}, {"#12(\"hello\";4;10)", "lo"}, {"#12(\"hello\";6)", ""},
    {"#12(\"hello\";5)", "o"}, {"#12(\"hello\";2;0)", ""}, {"#12(\"hello\";1;-1)", ""},
    // Case.
    {"#13(\"abc\u00e9\")", "ABCE"}, {"#13(\"abc\u00e9\";*)", "ABC\u00c9"}, {"#14(\"ABC\")", "abc"},
    // Position: empty texts, start beyond the end, collated and exact.
    {"#15(\"\";\"abc\")", "0"}, {"#15(\"a\";\"\")", "0"}, {"#15(\"c\";\"abc\";4)", "0"},
    {"#15(\"c\";\"abc\";3)", "3"}, {"#15(\"B\";\"abc\")", "2"}, {"#15(\"B\";\"abc\";*)", "0"},
    {"#15(\"a\";\"aXa\";2)", "3"}, {"#15(\"a\";\"bca\";1;*)", "3"},
    // Characters and codes.
    {"#91(\"A\")", "65"}, {"#91(\"\")", "0"}, {"#90(66)", "B"},
    // Insert at both ends.
    {"#231(\"abc\";\"X\";0)", "Xabc"}, {"#231(\"abc\";\"X\";4)", "abcX"}, {"#231(\"abc\";\"X\";9)", "abcX"},
    {"#231(\"abc\";\"X\";3)", "abXc"}, {"#231(\"abc\";\"\";2)", "abc"},
    // Delete.
    {"#232(\"abcdef\";0;2)", "cdef"}, {"#232(\"abcdef\";7;2)", "abcdef"}, {"#232(\"abcdef\";5;10)", "abcd"},
    {"#232(\"abcdef\";2;0)", "abcdef"},
    // Replace: count, exact, empty old text.
    {"#233(\"a-b-c\";\"-\";\"+\")", "a+b+c"}, {"#233(\"a-b-c\";\"-\";\"+\";1)", "a+b-c"},
    {"#233(\"a-b-c\";\"-\";\"+\";0)", "a-b-c"}, {"#233(\"abc\";\"\";\"+\")", "abc"},
    {"#233(\"aAa\";\"a\";\"x\")", "xxx"}, {"#233(\"aAa\";\"a\";\"x\";*)", "xAx"},
    {"#233(\"aAa\";\"a\";\"x\";1;*)", "xAa"}, {"#233(\"ab\";\"abc\";\"x\")", "ab"},
    // Overwrite.
    {"#234(\"abcdef\";\"XYZ\";5)", "abcdXY"}, {"#234(\"abcdef\";\"XYZ\";0)", "abcdef"},
    {"#234(\"abcdef\";\"XYZ\";7)", "abcdef"}, {"#234(\"abcdef\";\"XY\";1)", "XYcdef"},
};

TEST_F(TextCommands, EditingInTheUnicodeMode) {
  for (const TextCase& c : kTextCases) {
    ASSERT_EQ(Run({std::string("r:=") + c.fExpression}), 0) << c.fExpression;
    EXPECT_EQ(Text("r"), c.fExpected) << c.fExpression;
    EXPECT_EQ(Kind("r"), std::string(c.fExpression).rfind("#9", 0) == 0 || std::string(c.fExpression).rfind("#15", 0) == 0
                             ? Kind("r") : uint8_t(kCV_Unicode)) << c.fExpression;
  }
}

TEST_F(LegacyTextCommands, EditingInTheLegacyMode) {
  for (const TextCase& c : kTextCases) {
    ASSERT_EQ(Run({std::string("r:=") + c.fExpression}), 0) << c.fExpression;
    EXPECT_EQ(Text("r"), c.fExpected) << c.fExpression;
  }
  ASSERT_EQ(Run({"r:=#12(\"hello\";2;2)"}), 0);
  EXPECT_EQ(Kind("r"), kCV_Text);
}

TEST_F(TextCommands, CharactersAtTheEdgeOfTheBasicPlane) {
  ASSERT_EQ(Run({"a:=#90(65534)", "b:=#90(65533)", "n:=#16(b)", "c:=#91(\"\U0001D11E\")"}), 0);
  EXPECT_EQ(Text("a"), "");
  EXPECT_EQ(Text("b"), "\uFFFD");
  EXPECT_EQ(Text("n"), "1");
  EXPECT_EQ(Text("c"), "55348");  // the first UTF-16 unit
}

TEST_F(TextCommands, PositionGivesTheCollatedMatchLength) {
  ASSERT_EQ(Run({"p:=#15(\"e\";\"caf\u00e9s\";1;len)", "q:=#15(\"x\";\"abc\";1;len2)", "len3:=7",
                 "r:=#15(\"\";\"abc\";1;len3)"}),
            0);
  EXPECT_EQ(Text("p"), "4");
  EXPECT_EQ(Text("len"), "1");
  EXPECT_EQ(Text("q"), "0");
  EXPECT_EQ(Text("len2"), "0");
  EXPECT_EQ(Text("len3"), "7");  // untouched with an empty text
}

TEST_F(TextCommands, ConcatenationAndKeywords) {
  ASSERT_EQ(Run({"t:=\"n=\"", "#1112(t;12;\"/\";#214)", "#1141(\"a b a\";w)", "#1141(\"a b a\";u;*)",
                 "nw:=#274(w)", "nu:=#274(u)"}),
            0);
  EXPECT_EQ(Text("t"), "n=12/true");
  EXPECT_EQ(Text("nw"), "3");
  EXPECT_EQ(Elements("u"), "a,b");
}

// The regular expressions of a table that Python's re module accepts too, with the
// results re.search / re.fullmatch gives (positions from 1).
TEST_F(TextCommands, RegularExpressionsAgreeWithPython) {
  struct RegexCase {
    const char* fPattern;
    const char* fText;
    int fStart;
    bool fFound;
    int fPosition, fLength;
  };
  const RegexCase cases[] = {
      {"b", "abc", 1, true, 2, 1},          {"a.c", "xabc", 1, true, 2, 3},   {"\\d+", "ab123c45", 1, true, 3, 3},
      {"\\d+", "ab123c45", 6, true, 7, 2}, {"^a", "ba", 1, false, 0, 0},     {"(a)(b)?", "xac", 1, true, 2, 1},
      {"[a-z]+", "12ab", 1, true, 3, 2}, {"x*", "abc", 2, true, 2, 0}, {"\u00e9+", "caf\u00e9\u00e9", 1, true, 4, 2},
  };
  // The table is Python's answer: re.search from the start, positions from 1.
  std::string script = "import re,sys\nfor p,t,s in zip(*[iter(sys.argv[1:])]*3):\n"
                       " m=re.compile(p).search(t,int(s)-1)\n"
                       " print(1 if m else 0, m.start()+1 if m else 0, m.end()-m.start() if m else 0)\n";
  std::string command = "python3 -c '" + script + "'";
  for (const RegexCase& c : cases)
    command += std::string(" '") + c.fPattern + "' '" + c.fText + "' " + std::to_string(c.fStart);
  std::string python, expected;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) python.append(buffer, n);
    pclose(p);
  }
  for (const RegexCase& c : cases)
    expected += std::to_string(c.fFound ? 1 : 0) + " " + std::to_string(c.fPosition) + " " + std::to_string(c.fLength) + "\n";
  EXPECT_EQ(python, expected);
  for (const RegexCase& c : cases) {
    const std::string line = std::string("f:=#1019(\"") + c.fPattern + "\";\"" + c.fText + "\";" +
                             std::to_string(c.fStart) + ";pos;len)";
    ASSERT_EQ(Run({line}), 0) << line;
    EXPECT_EQ(Text("f"), c.fFound ? "True" : "False") << line;
    EXPECT_EQ(Text("pos"), std::to_string(c.fPosition)) << line;
    EXPECT_EQ(Text("len"), std::to_string(c.fLength)) << line;
  }
  // Two arguments: the whole text must match.
  ASSERT_EQ(Run({"a:=#1019(\"b\";\"abc\")", "b:=#1019(\"a.c\";\"abc\")"}), 0);
  EXPECT_EQ(Text("a"), "False");
  EXPECT_EQ(Text("b"), "True");
  // Groups into arrays; the star anchors at the start position.
  ASSERT_EQ(Run({"#221(ps;0)", "#221(ls;0)", "f:=#1019(\"(\\w+)@(\\w+)\";\"to bob@example now\";1;ps;ls)",
                 "g:=#1019(\"b\";\"abc\";1;p2;l2;*)", "h:=#1019(\"b\";\"abc\";2;p3;l3;*)"}),
            0);
  EXPECT_EQ(Text("f"), "True");
  EXPECT_EQ(Elements("ps"), "4,8");
  EXPECT_EQ(Elements("ls"), "3,7");
  EXPECT_EQ(Text("g"), "False");
  EXPECT_EQ(Text("h"), "True");
  // A bad pattern: false, variables reset, and nothing raised.
  ASSERT_EQ(Run({"p4:=9", "k:=#1019(\"(\";\"abc\";1;p4;l4)"}), 0);
  EXPECT_EQ(Text("k"), "False");
  EXPECT_EQ(Text("p4"), "0");
}

}  // namespace
}  // namespace q7::test
