// The rewrite of object syntax into command calls, on trees and on method code.
#include <gtest/gtest.h>

#include "language/code/parsetree/VQ7ObjectSyntaxToCommandsTransform.h"
#include "language/code/parsetree/VQ7Parser.h"
#include "language/code/tests/ParseTreeTestSupport.h"

namespace q7test {
namespace {

const VQ7Parser kParser(nullptr, false);

// The shape of the line's tree after the rewrite; "unsupported" when it refuses.
std::string Rewritten(const std::string& line) {
  Formula f(MakeLine(line));
  Tree tree(kParser.Parse(f.Get()));
  if (!tree.fNode) return "no parse";
  VQ7ObjectSyntaxToCommandsTransform rewrite;
  bool ok = rewrite(&tree.fNode);
  return ok ? Shape(tree.fNode) : "unsupported";
}

TEST(ObjectSyntaxRewrite, ReadsWritesAndCalls) {
  struct {
    const char* line;
    const char* shape;
  } cases[] = {
      {"a .b := 1", "1#1497!(51(9:a 2:'b 2))"},
      {"$x := a .b", "7!(26:x 1#1496(51(9:a 2:'b)))"},
      {"a [ 1 ] := 2", "1#1497!(51(9:a 2 2))"},
      {"$x := a [ $i ]", "7!(26:x 1#1496(51(9:a 26:i)))"},
      {"a .b .c := 1", "1#1497!(51(1#1496(51(9:a 2:'b)) 2:'c 2))"},
      {"a .b := c .d", "1#1497!(51(9:a 2:'b 1#1496(51(9:c 2:'d))))"},
      {"a [ b .c ] := 1", "1#1497!(51(9:a 1#1496(51(9:b 2:'c)) 2))"},
      {"a .f ( )", "1#1500!(51(9:a 2:'f))"},
      {"a .f ( b .c ; 1 )", "1#1500!(51(9:a 2:'f 1#1496(51(9:b 2:'c)) 2))"},
      {"$x := a .f ( )", "7!(26:x 1#1498(51(9:a 2:'f)))"},
      {"a [ $i ] ( 1 )", "1#1500!(51(9:a 26:i 2))"},
      {"$x := a .b .f ( 1 )", "7!(26:x 1#1498(51(1#1496(51(9:a 2:'b)) 2:'f 2)))"},
      {"If ( a .b = 1 )", "16(4(0op6(1#1496(51(9:a 2:'b)) 2)))"},
      {"#5 ( a .b )", "1#5!(51(1#1496(51(9:a 2:'b))))"},
      {"$x := a + 1", "7!(26:x 0op0(9:a 2))"},
      // Assertions with one argument get its text; the text keeps the member's ".".
      {"#1129 ( $x > 0 )", "1#1129!(51(0op5(26:x 2) 2:'$x>0))"},
      {"#1132 ( a .b )", "1#1132!(51(1#1496(51(9:a 2:'b)) 2:'a.b))"},
      {"#1129 ( a ; 'm )", "1#1129!(51(9:a 2:'m))"},
      // No command calls the result of a call.
      {"$x := a .f ( ) ( 1 )", "unsupported"},
  };
  for (const auto& c : cases) EXPECT_EQ(Rewritten(c.line), c.shape) << c.line;
}

TEST(ObjectSyntaxRewrite, EmptyRootsAreLeftAlone) {
  VQ7ObjectSyntaxToCommandsTransform rewrite;
  VQ7ParseTreeNode* none = nullptr;
  EXPECT_TRUE(rewrite(&none));
  EXPECT_TRUE(rewrite(nullptr));
}

TEST(ObjectSyntaxRewrite, ForEachHeaderBecomesAnIteratorLoop) {
  VQ7ParseTreeNode* header = new VQ7ParseTreeNode(kNodeForEach);
  header->AppendChild(new VQ7ParseTreeNode(ParseToken("$v")));
  header->AppendChild(new VQ7ParseTreeNode(ParseToken("coll")));
  header->AppendChild(new VQ7ParseTreeNode(ParseToken("2")));
  Tree tree(header);
  VQ7ObjectSyntaxToCommandsTransform rewrite;
  rewrite.fMethodNumber = 7;
  rewrite.fLineNumber = 3;
  EXPECT_TRUE(rewrite(&tree.fNode));
  EXPECT_EQ(Shape(tree.fNode), "48(7(26:_Q7_auto_iter_73 1#1510(51(9:coll 2))) 14(1#1511(51(26:_Q7_auto_iter_73 26:v))))");
}

class CollectErrors : public IQ7SyntaxErrorReport {
 public:
  void AddInvalidSyntax(int method, int line) override { fLines.emplace_back(method, line); }
  std::vector<std::pair<int, int>> fLines;
};

TEST(ObjectSyntaxRewrite, MethodCodeLineByLine) {
  vkit::VRefPtr<VQ7Tokens> code = MakeCode(
      "a := 1 //c\n"
      "a .b := 1 //gone\n"
      "If ( a .b = 1 )\n"
      "$x := 'a.b\n"
      "a .b :=\n"
      "$x := a .f ( ) ( 1 )\n"
      "EndIf");
  vkit::VRefPtr<VQ7Tokens> expected = MakeCode(
      "a := 1 //c\n"
      "#1497 ( a ; 'b ; 1 )\n"
      "If ( #1496 ( a ; 'b ) = 1 )\n"
      "$x := 'a.b\n"
      "a .b :=\n"
      "$x := a .f ( ) ( 1 )\n"
      "EndIf");
  CollectErrors errors;
  testing::internal::CaptureStderr();
  VQ7Parser::TransformMethodTokens(12, nullptr, code.Get(), &errors);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Parse error: syntax error\n");
  EXPECT_EQ(CodeBytes(code.Get()), CodeBytes(expected.Get()));
  EXPECT_EQ(errors.fLines, (std::vector<std::pair<int, int>>{{12, 5}, {12, 6}}));

  // Without a report the failing lines are kept all the same; no code is no work.
  testing::internal::CaptureStderr();
  VQ7Parser::TransformMethodTokens(12, nullptr, code.Get(), nullptr);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(CodeBytes(code.Get()), CodeBytes(expected.Get()));
  VQ7Parser::TransformMethodTokens(12, nullptr, nullptr, &errors);
  EXPECT_EQ(errors.fLines.size(), 2u);
}

}  // namespace
}  // namespace q7test
