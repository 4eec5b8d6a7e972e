// Token lines into parse trees and back: the grammar's shapes and precedence, the
// round trip of every statement form, syntax errors and the parser's depth limit.
#include <gtest/gtest.h>

#include "language/code/parsetree/Q7Grammar.hpp"
#include "language/code/parsetree/VQ7ObjectSyntaxToCommandsTransform.h"
#include "language/code/parsetree/VQ7Parser.h"
#include "language/code/parsetree/VQ7ParserConfig.h"
#include "language/code/tests/ParseTreeTestSupport.h"

namespace q7test {
namespace {

const VQ7Parser kParser(nullptr, false);

Tree ParseLine(const std::string& line) {
  Formula f(MakeLine(line));
  return Tree(kParser.Parse(f.Get()));
}

Tree ParseMethod(const std::string& text) {
  vkit::VRefPtr<VQ7Tokens> code = MakeCode(text);
  return Tree(kParser.Parse(code.Get(), kStartMethod));
}

// Every terminal the lexer hands out for the code, with whether it came with a node.
std::vector<std::pair<int, bool>> Terminals(const VQ7Tokens* code, int start) {
  VQ7ParserConfig config(code, nullptr, start);
  std::vector<std::pair<int, bool>> out;
  for (int i = 0; i < 64; ++i) {
    VQ7ParseTreeNode* node = nullptr;
    int terminal = yylex(&node, &config);
    out.emplace_back(terminal, node != nullptr);
    delete node;
    if (terminal == 0) break;
  }
  return out;
}

TEST(ParserInput, TerminalsOfTokens) {
  using T = std::vector<std::pair<int, bool>>;
  // A member token is DOT without a node, then TOKENMEMBER; reading past the end stays at 0.
  EXPECT_EQ(Terminals(MakeCode("a .b").Get(), kStartLine),
            (T{{kStartLine, false}, {Q7T_VARIAB, true}, {Q7T_DOT, false}, {Q7T_TOKENMEMBER, true}, {Q7T_EOL, true},
               {0, false}}));
  // Command 34 and operator 19 are both NOTBOOL; True and False have their own terminals.
  EXPECT_EQ(Terminals(MakeCode("Not ! True False #5 op99 err:x").Get(), kStartMethod),
            (T{{kStartMethod, false}, {Q7T_NOTBOOL, true}, {Q7T_NOTBOOL, true}, {Q7T__TRUE, true},
               {Q7T__FALSE, true}, {Q7T_FONCTION, true}, {Q7T_NONE, true}, {Q7T_ERRCHAR, true}, {Q7T_EOL, true},
               {0, false}}));
  // Empty lines and comment lines leave nothing; no code at all gives an end of line.
  EXPECT_EQ(Terminals(MakeCode("//c\n\n//d").Get(), kStartMethod), (T{{kStartMethod, false}, {0, false}}));
  EXPECT_EQ(Terminals(nullptr, kStartMethod), (T{{kStartMethod, false}, {Q7T_EOL, true}, {0, false}}));

  VQ7ParserConfig config(MakeCode("a").Get(), nullptr, kStartLine);
  VQ7ParseTreeNode* node = nullptr;
  for (int i = 0; i < 3; ++i) delete (yylex(&node, &config), node);
  EXPECT_EQ(yylex(&node, &config), 0);
  EXPECT_EQ(yylex(&node, &config), 0);
  EXPECT_EQ(config.fPosition, 2u);
}

struct ShapeCase {
  const char* line;
  const char* shape;
};

TEST(ParseTree, ShapesAndPrecedence) {
  const ShapeCase cases[] = {
      // One level for every binary operator but the comparisons, which rank below.
      {"$x := a + b * c", "7!(26:x 0op3(0op0(9:a 9:b) 9:c))"},
      {"$x := a < b + c", "7!(26:x 0op4(9:a 0op0(9:b 9:c)))"},
      {"$x := a < b = c", "7!(26:x 0op6(0op4(9:a 9:b) 9:c))"},
      {"$x := a = b & c", "7!(26:x 0op6(9:a 0op8(9:b 9:c)))"},
      // Prefix operators bind to the nearest operand.
      {"$x := - a + b", "7!(26:x 0op0(0op1(9:a) 9:b))"},
      {"$x := - - a", "7!(26:x 0op1(0op1(9:a)))"},
      {"$x := ! a < b", "7!(26:x 0op4(1#34(51(9:a)) 9:b))"},
      {"$x := Not a < b", "7!(26:x 0op4(1#34(51(9:a)) 9:b))"},
      // Parentheses: kept around operator expressions and variables, dropped elsewhere.
      {"$x := ( 1 + 2 )", "7!(26:x 4(0op0(2 2)))"},
      {"$x := ( a )", "7!(26:x 4(9:a))"},
      {"$x := ( 1 )", "7!(26:x 2)"},
      {"$x := ( #5 ( a ) )", "7!(26:x 1#5(51(9:a)))"},
      // Commands, methods, arguments.
      {"#5 ( a ; * ; 'x )", "1#5!(51(9:a 0op3 2:'x))"},
      {"#5 ( )", "1#5!"},
      {"@P ( 1 ; $2 )", "11:P!(51(2 13))"},
      {"$x := True", "7!(26:x 1#214)"},
      {"a := b ;", "7!(9:a 9:b)"},
      // Arrays, pointers, characters, fields.
      {"t { 1 } { $i } := %2.3", "7!(24(24(9:t 2) 26:i) 3)"},
      {"p -> := 1", "7!(28(9:p 40) 2)"},
      {"#5 ( -> ( a ) )", "1#5!(51(28(40 9:a)))"},
      {"s [[ 2 ]] := 'c", "7!(33(9:s 2) 2:'c)"},
      // Object syntax.
      {"a .b .c := 1", "7!(41(41(9:a 41:b) 41:c) 2)"},
      {"a [ $i ] .f ( 1 ; 2 )", "45!(41(43(9:a 26:i) 41:f) 51(2 2))"},
      {"$x := a .f ( )", "7!(26:x 45(41(9:a 41:f)))"},
      {"$x := #5 .b", "7!(26:x 41(1#5 41:b))"},
      // Lone block lines.
      {"If ( a = 1 )", "16(4(0op6(9:a 2)))"},
      {"While ( a )", "14(4(9:a))"},
      {"For ( $i ; 1 ; 10 ; 2 )", "29(26:i 2 2 2)"},
      {"Until ( True )", "32(1#214)"},
      {"Repeat", "31"},
      {"Else", "17"},
      {"CaseOf", "19"},
      {": ( b )", "20(4(9:b))"},
      {"EndCase", "21"},
      {"BeginSQL", "37"},
      {"sql:select", "39"},
  };
  for (const ShapeCase& c : cases) {
    Tree tree = ParseLine(c.line);
    EXPECT_EQ(Shape(tree.fNode), c.shape) << c.line;
  }
}

TEST(ParseTree, MethodShapes) {
  EXPECT_EQ(Shape(ParseMethod("If ( a )\nb := 1\nElse\nb := 2\nEndIf").fNode),
            "40(16(4(9:a) 40(7!(9:b 2)) 40(7!(9:b 2))))");
  EXPECT_EQ(Shape(ParseMethod("Repeat\na := 1\nUntil ( a )").fNode), "40(31(40(7!(9:a 2)) 4(9:a)))");
  // The first case holds the later ones.
  EXPECT_EQ(Shape(ParseMethod("CaseOf\n: ( a )\nb := 1\n: ( c )\nElse\nb := 2\nEndCase").fNode),
            "40(19(20(4(9:a) 40(7!(9:b 2)) 20(4(9:c) 40)) 40(7!(9:b 2))))");
  EXPECT_EQ(Shape(ParseMethod("CaseOf\nEndCase").fNode), "40(19)");
  EXPECT_EQ(Shape(ParseMethod("BeginSQL\nsql:a\nsql:b\nEndSQL").fNode), "40(37(40(39 39)))");
  // No lines, only comments, or no code: an empty block.
  EXPECT_EQ(Shape(ParseMethod("").fNode), "40");
  EXPECT_EQ(Shape(ParseMethod("//only\n").fNode), "40");
  EXPECT_EQ(Shape(Tree(kParser.Parse(static_cast<const VQ7Tokens*>(nullptr), kStartMethod)).fNode), "40");
}

// Lines that must not parse, alone or as a method.
TEST(ParseTree, SyntaxErrors) {
  const char* lines[] = {
      "$x := ( ( 1 + 2 ) )",  // an operator expression in two pairs of parentheses
      "x := y := z",
      "@P ( * )",             // only commands take "*"
      "@P ( )",               // methods and plug-ins take no empty parentheses
      "$x := 1 .b",           // a constant has no members
      "a := err:x",
      "$x := a +/- b",        // no rule for the range operator
      "$x := a op99 b",
      "a :=",
      "",                     // a lone end of line
      "EndIf ( a )",
  };
  for (const char* line : lines) EXPECT_EQ(ParseLine(line).fNode, nullptr) << line;
  const char* methods[] = {"If ( a )\nb := 1", "EndIf", "While ( a )\nElse\nEndWhile", "a := 1\nUntil ( a )"};
  for (const char* method : methods) EXPECT_EQ(ParseMethod(method).fNode, nullptr) << method;
}

TEST(ParseTree, ResultsAndMessages) {
  vkit::VRefPtr<VQ7Tokens> good = MakeCode("a := 1");
  vkit::VRefPtr<VQ7Tokens> bad = MakeCode("a := := 1");
  VQ7ParserConfig ok(good.Get(), nullptr, kStartMethod);
  EXPECT_EQ(yyparse(&ok), 0);
  ASSERT_NE(ok.fRoot, nullptr);
  VQ7ParseTreeNode::RecursiveClean(ok.fRoot);

  // The trace names the steps, the terminals and the rules by their numbers.
  testing::internal::CaptureStderr();
  yydebug = 1;
  VQ7ParserConfig traced(good.Get(), nullptr, kStartMethod);
  EXPECT_EQ(yyparse(&traced), 0);
  yydebug = 0;
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_EQ(trace.rfind("Starting parse\nEntering state 0\n", 0), 0u) << trace;
  for (const char* step : {"Next token is token VARIAB (", "Reducing stack by rule 78 (line", "-> $$ = nterm left_val (",
                           "Now at end of input.", "Cleanup: popping"})
    EXPECT_NE(trace.find(step), std::string::npos) << step;
  VQ7ParseTreeNode::RecursiveClean(traced.fRoot);

  testing::internal::CaptureStderr();
  VQ7ParserConfig failed(bad.Get(), nullptr, kStartMethod);
  EXPECT_EQ(yyparse(&failed), 1);
  EXPECT_EQ(failed.fRoot, nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Parse error: syntax error\n");
}

// Each nesting level of parentheses holds parser stack entries; a deep expression runs
// out of them and fails cleanly with "memory exhausted", a long flat one does not.
TEST(ParseTree, DeepNestingFailsCleanly) {
  std::string nested = "$x := ";
  for (int i = 0; i < 150; ++i) nested += "#5 ( ";
  nested += "a";
  for (int i = 0; i < 150; ++i) nested += " )";
  vkit::VRefPtr<VQ7Tokens> code = MakeCode(nested);
  ASSERT_EQ(code->GetCount(), 1);
  testing::internal::CaptureStderr();
  VQ7ParserConfig config(code.Get(), nullptr, kStartLine);
  EXPECT_EQ(yyparse(&config), 2);
  EXPECT_EQ(config.fRoot, nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Parse error: memory exhausted\n");

  std::string flat = "$x := a";
  for (int i = 0; i < 2000; ++i) flat += " + a";
  Tree tree = ParseLine(flat);
  ASSERT_NE(tree.fNode, nullptr);
  Formula back(VQ7Parser::CreateFirstCalcHandle(tree.fNode));
  Formula original(MakeLine(flat));
  EXPECT_EQ(LineBytes(back.Get()), LineBytes(original.Get()));

  // The longest line a formula holds: a chain of 8000 members, a tree as deep, which
  // converts back and rewrites without exhausting the thread's stack.
  std::string chain = "$x := a";
  for (int i = 0; i < 8000; ++i) chain += " .b";
  Formula longest(MakeLine(chain));
  ASSERT_NE(longest.Get(), nullptr);
  Tree deep(kParser.Parse(longest.Get()));
  ASSERT_NE(deep.fNode, nullptr);
  vkit::VRefPtr<VQ7Tokens> backAgain = vkit::AdoptRef(VQ7Parser::CreateTokens(deep.fNode, 2));
  ASSERT_TRUE(backAgain);
  EXPECT_EQ(LineBytes(backAgain->GetLine(1)), LineBytes(longest.Get()));
  VQ7ObjectSyntaxToCommandsTransform rewrite;
  EXPECT_TRUE(rewrite(&deep.fNode));
  EXPECT_EQ(deep.fNode->GetChild(1)->GetCommand(), kCommandObjectGet);

  std::string deepBlocks;
  for (int i = 0; i < 120; ++i) deepBlocks += "If ( a )\n";
  for (int i = 0; i < 120; ++i) deepBlocks += "EndIf\n";
  testing::internal::CaptureStderr();
  EXPECT_EQ(ParseMethod(deepBlocks).fNode, nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Parse error: memory exhausted\n");
}

// Methods in canonical token form come back as the same token lines and the same text.
TEST(ParseTree, MethodRoundTrip) {
  FakeCatalogue catalogue;
  catalogue.fCommands = {{5, u"Abs"}, {6, u"Pi"}, {7, u"Beep"}, {948, u"Begin SQL"}, {949, u"End SQL"}};
  catalogue.fKeywords = {{si, u"If"},         {sinon, u"Else"},       {finsi, u"End if"},   {tantque, u"While"},
                         {fintant, u"End while"}, {pour, u"For"},     {finpour, u"End for"}, {repeter, u"Repeat"},
                         {jusqua, u"Until"},  {caseof, u"Case of"},   {deuxpoint, u":"},    {endcase, u"End case"}};
  StCatalogue install(&catalogue);
  const char* methods[] = {
      "a := 1",
      "$x := a + b * 2\n$y := - a\n$z := ( a + b ) * 2 - ( $x )",
      "$x := a < b + c\n$b := a = b & c | d",
      "$x := a \\ b % c ^ 2 ^| d >> 1 << 2 ?+ 3 ?- 4 ?? 5 *+ 6 */ 7",
      "$b := a <= b\n$b := a >= b\n$b := a # b\n$b := a > b",
      "#5 ( a ; * ; 'text )\n#6\n@Proc ( 1 ; $1 ; <>g )\n@Other",
      "t { 3 } := 1\n$c := s [[ 2 ]]\np -> := 1\n#7 ( -> a )\n$x := t { $i } { 2 } ->",
      "%1.2 := %3.4 + 1\n$x := True\n$y := False",
      "a .b .c := 1\na [ $i ] .f ( 1 ; 2 )\n$x := a .f ( )\n$y := a [ 1 ] [ 2 ] .c",
      "$x := a . ( )\na . := 1",  // members with empty names
      "If ( a = 1 )\nb := 1\nEndIf",
      "If ( $x )\nb := 1\nElse\nIf ( True )\nb := 3\nEndIf\nEndIf",
      "While ( a < 10 )\na := a + 1\nEndWhile",
      "For ( $i ; 1 ; 10 )\n$s := $s + $i\nEndFor\nFor ( $i ; 10 ; 1 ; - 1 )\nEndFor",
      "Repeat\na := a + 1\nUntil ( a > 3 )",
      "CaseOf\n: ( a = 1 )\nb := 1\n: ( a = 2 )\n: ( a = 3 )\nb := 3\nElse\nb := 4\nEndCase",
      "CaseOf\n: ( a )\nb := 1\nEndCase\nCaseOf\nEndCase",
      "BeginSQL\nsql:SELECT\nsql:FROM_t\nEndSQL\nBeginSQL\nEndSQL",
      "While ( True )\nRepeat\nIf ( a )\nCaseOf\n: ( b )\nFor ( $i ; 1 ; 2 )\nc := 1\nEndFor\nEndCase\nEndIf\n"
      "Until ( a )\nEndWhile",
  };
  for (const char* method : methods) {
    vkit::VRefPtr<VQ7Tokens> code = MakeCode(method);
    Tree tree(kParser.Parse(code.Get(), kStartMethod));
    ASSERT_NE(tree.fNode, nullptr) << method;
    vkit::VRefPtr<VQ7Tokens> back = vkit::AdoptRef(VQ7Parser::CreateTokens(tree.fNode, 2));
    ASSERT_TRUE(back) << method;
    EXPECT_EQ(CodeBytes(back.Get()), CodeBytes(code.Get())) << method;
    vkit::VString text, textBack;
    code->GetText(nullptr, text);
    back->GetText(nullptr, textBack);
    EXPECT_EQ(textBack.ToUTF8(), text.ToUTF8()) << method;
    EXPECT_FALSE(text.IsEmpty());
    // Each line also parses alone and comes back as itself.
    for (sLONG i = 1; i <= code->GetCount(); ++i) {
      Tree line(kParser.Parse(code->GetLine(i)));
      ASSERT_NE(line.fNode, nullptr) << method << " line " << i;
      Formula first(VQ7Parser::CreateFirstCalcHandle(line.fNode));
      EXPECT_EQ(LineBytes(first.Get()), LineBytes(code->GetLine(i))) << method << " line " << i;
      vkit::VRefPtr<VQ7Tokens> single = vkit::AdoptRef(VQ7Parser::CreateTokens(line.fNode, 1));
      ASSERT_TRUE(single);
      EXPECT_EQ(CodeBytes(single.Get()), std::vector<std::vector<uint8_t>>{LineBytes(code->GetLine(i))})
          << method << " line " << i;
    }
  }
}

TEST(ParseTree, NonCanonicalFormsComeBackNormalised) {
  struct {
    const char* line;
    const char* back;
  } cases[] = {
      {"#5 ( )", "#5"},
      {"$x := ( 1 )", "$x := 1"},
      {"$x := ( #5 ( a ) )", "$x := #5 ( a )"},
      {"a := 1 ;", "a := 1"},
      {"$x := ! a", "$x := Not ( a )"},
      {"$x := Not ( a )", "$x := Not ( ( a ) )"},
      {"While ( True )", "While ( True )"},
      {"If ( a ) & ( b )", "If ( ( a ) & ( b ) )"},
  };
  for (const auto& c : cases) {
    Tree tree = ParseLine(c.line);
    ASSERT_NE(tree.fNode, nullptr) << c.line;
    Formula back(VQ7Parser::CreateFirstCalcHandle(tree.fNode));
    Formula expected(MakeLine(c.back));
    EXPECT_EQ(LineBytes(back.Get()), LineBytes(expected.Get())) << c.line;
  }
}

TEST(ParseTree, TreesTooLargeForTheBufferGiveNothing) {
  std::string flat = "$x := a";
  for (int i = 0; i < 2100; ++i) flat += " + a";  // 4203 tokens and an end of line
  Tree tree = ParseLine(flat);
  ASSERT_NE(tree.fNode, nullptr);
  EXPECT_EQ(VQ7Parser::CreateFirstCalcHandle(tree.fNode), nullptr);
  EXPECT_EQ(VQ7Parser::CreateTokens(tree.fNode, 1), nullptr);
  vkit::VString text("kept");
  VQ7Parser::ToString(tree.fNode, text, 1);
  EXPECT_EQ(text.ToUTF8(), "kept");
  // A method of size 2 has room for it.
  vkit::VRefPtr<VQ7Tokens> two = vkit::AdoptRef(VQ7Parser::CreateTokens(tree.fNode, 2));
  ASSERT_TRUE(two);
  EXPECT_EQ(two->GetCount(), 1);
}

class ParseTreeTextTest : public testing::Test {
 protected:
  ParseTreeTextTest() : fInstall(&fCatalogue) {
    fCatalogue.fCommands = {{5, u"Abs"}, {34, u"Not"}, {214, u"True"}, {948, u"Begin SQL"}, {949, u"End SQL"}};
    fCatalogue.fKeywords = {{si, u"If"},         {sinon, u"Else"},      {finsi, u"End if"},
                            {tantque, u"While"}, {fintant, u"End while"}, {pour, u"For"},
                            {finpour, u"End for"}};
  }
  FakeCatalogue fCatalogue;
  StCatalogue fInstall;
};

TEST_F(ParseTreeTextTest, TreesToText) {
  struct {
    const char* code;
    unsigned long size;
    const char* text;
  } cases[] = {
      {"$x := #5 ( a ) + 1", 1, "$x:=Abs(a)+1"},
      {"a .b .c := 1", 1, "abc:=1"},
      {"While ( a )", 1, "While (a)"},
      {"For ( $i ; 1 ; 10 ; 2 )", 1, "For ($i;1;10;2)"},
      {"If ( a )\n$x := #5\nElse\n$x := True\nEndIf", 2, "If (a)\n$x:=Abs\nElse \n$x:=True\nEnd if \n"},
  };
  for (const auto& c : cases) {
    vkit::VRefPtr<VQ7Tokens> code = MakeCode(c.code);
    Tree tree(kParser.Parse(code.Get(), c.size == 1 ? kStartLine : kStartMethod));
    ASSERT_NE(tree.fNode, nullptr) << c.code;
    vkit::VString text;
    VQ7Parser::ToString(tree.fNode, text, c.size);
    EXPECT_EQ(text.ToUTF8(), c.text) << c.code;
  }
}

}  // namespace
}  // namespace q7test
