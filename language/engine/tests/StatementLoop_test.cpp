#include "InterpreterTestSupport.h"

namespace q7::test {
namespace {

using StatementLoop = InterpreterTest;

TEST_F(StatementLoop, EmptyMethodAndPlainStatements) {
  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(Run({"x:=1", "", "y:=x+1"}), 0);
  EXPECT_EQ(ProcessText("y"), "2");
}

TEST_F(StatementLoop, IfElseNestedAndNonBooleanCondition) {
  EXPECT_EQ(Run({"If(1<2)", "r:=\"then\"", "If(1>2)", "r:=\"inner\"", "End_if", "Else", "r:=\"else\"", "End_if",
                 "s:=r"}),
            0);
  EXPECT_EQ(ProcessText("s"), "then");
  EXPECT_EQ(Run({"If(1>2)", "r:=1", "Else", "r:=2", "End_if"}), 0);
  EXPECT_EQ(ProcessText("r"), "2");
  // A number as condition raises 55 and ends the method there.
  EXPECT_EQ(Run({"q:=0", "If(1)", "q:=1", "End_if", "q:=2"}), 55);
  EXPECT_EQ(ProcessText("q"), "0");
}

TEST_F(StatementLoop, CaseOfBranchesNestedAndWithoutMatch) {
  auto code = std::vector<std::string>{
      "Case_of",
      ":(k=1)", "r:=\"one\"",
      ":(k=2)",
      "Case_of", ":(j=1)", "r:=\"two-one\"", "Else", "r:=\"two-other\"", "End_case",
      "Else", "r:=\"other\"",
      "End_case",
      "after:=r"};
  struct { int k, j; const char* want; } cases[] = {
      {1, 0, "one"}, {2, 1, "two-one"}, {2, 5, "two-other"}, {3, 0, "other"}};
  for (auto& c : cases) {
    Run({"k:=" + std::to_string(c.k), "j:=" + std::to_string(c.j)});
    EXPECT_EQ(Run(code), 0);
    EXPECT_EQ(ProcessText("after"), c.want) << c.k << "," << c.j;
  }
  // No branch true and no Else: execution continues after End case.
  EXPECT_EQ(Run({"z:=0", "Case_of", ":(1=2)", "z:=1", "End_case", "z:=z+5"}), 0);
  EXPECT_EQ(ProcessText("z"), "5");
  EXPECT_EQ(Run({"Case_of", ":(3)", "z:=1", "End_case"}), 55);
}

TEST_F(StatementLoop, WhileAndRepeat) {
  EXPECT_EQ(Run({"$i:=0", "n:=0", "While($i<5)", "$i:=$i+1", "n:=n+$i", "End_while"}), 0);
  EXPECT_EQ(ProcessText("n"), "15");
  EXPECT_EQ(Run({"$i:=10", "While($i<5)", "$i:=$i+1", "End_while", "m:=$i"}), 0);
  EXPECT_EQ(ProcessText("m"), "10");
  EXPECT_EQ(Run({"c:=0", "Repeat", "c:=c+1", "Until(c>=3)"}), 0);
  EXPECT_EQ(ProcessText("c"), "3");
  // Closing lines without their opening line end the method without an error.
  EXPECT_EQ(Run({"w:=1", "End_while", "w:=2"}), 0);
  EXPECT_EQ(ProcessText("w"), "1");
  EXPECT_EQ(Run({"w:=1", "Until(1=1)", "w:=2"}), 0);
  EXPECT_EQ(ProcessText("w"), "1");
}

TEST_F(StatementLoop, ForLoops) {
  EXPECT_EQ(Run({"n:=0", "For($i;1;0)", "n:=n+1", "End_for", "last:=$i"}), 0);
  EXPECT_EQ(ProcessText("n"), "0");
  EXPECT_EQ(ProcessText("last"), "1");
  EXPECT_EQ(Run({"For($i;3;1;-1)", "#1($i)", "End_for"}), 0);
  EXPECT_EQ(fServices.fLog, (std::vector<std::string>{"3", "2", "1"}));
  // A real step from 0 to 1 by 0.1 runs eleven times thanks to the tolerance.
  EXPECT_EQ(Run({"n:=0", "For($x;0.0;1.0;0.1)", "n:=n+1", "End_for"}), 0);
  EXPECT_EQ(ProcessText("n"), "11");
  // Changing the loop variable in the body changes the passes.
  EXPECT_EQ(Run({"n:=0", "For($i;1;10)", "n:=n+1", "$i:=$i+1", "End_for"}), 0);
  EXPECT_EQ(ProcessText("n"), "5");
  // Nested loops.
  EXPECT_EQ(Run({"n:=0", "For($i;1;3)", "For($j;1;4)", "n:=n+1", "End_for", "End_for"}), 0);
  EXPECT_EQ(ProcessText("n"), "12");
  // Integer counters against bounds and steps that are not whole: passes and the value
  // the counter ends with.
  struct { const char* header; const char* passes; const char* last; } cases[] = {
      {"For($i;1;3.5)", "3", "4"},       {"For($i;5;1.5;-2)", "2", "1"},  {"For($i;1;10;2.6)", "4", "13"},
      {"For($i;1;2.9999999)", "3", "4"}, {"For($i;-3;-1)", "3", "0"},     {"For($i;3;1)", "0", "3"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(Run({"n:=0", c.header, "n:=n+1", "End_for", "last:=$i"}), 0) << c.header;
    EXPECT_EQ(ProcessText("n"), c.passes) << c.header;
    EXPECT_EQ(ProcessText("last"), c.last) << c.header;
  }
  // Ends near the largest integer: the loop ends after its passes instead of wrapping
  // around and running forever.
  EXPECT_EQ(Run({"n:=0", "For($i;2147483646;2147483647)", "n:=n+1", "End_for"}), 0);
  EXPECT_EQ(ProcessText("n"), "2");
  EXPECT_EQ(Run({"n:=0", "For($i;-2147483647;-2147483648;-1)", "n:=n+1", "End_for"}), 0);
  EXPECT_EQ(ProcessText("n"), "2");
  EXPECT_EQ(Run({"For($i;1;3)", "n:=1"}), 322);
  EXPECT_EQ(Run({"For($a{1};1;3)", "End_for"}), 45);
}

TEST_F(StatementLoop, ErrorMethodTakesTheErrorAndTheMethodGoesOn) {
  EXPECT_EQ(Run({"e:=1", "#5", "e:=2"}), 99);
  EXPECT_EQ(ProcessText("e"), "1");
  fServices.fErrorMethod = true;
  EXPECT_EQ(Run({"e:=1", "#5", "e:=2"}), 0);
  EXPECT_EQ(ProcessText("e"), "2");
  ASSERT_EQ(fServices.fErrorMethodCalls.size(), 1u);
  EXPECT_EQ(fServices.fErrorMethodCalls[0], (std::pair<sWORD, sLONG>(99, 2)));
}

TEST_F(StatementLoop, AbortEndsTheMethodAtTheEndOfTheStatement) {
  struct Aborter : TestServices {
    int fCount = 0;
    void CheckTaskThingsToDo(VDBLanguageContext* c) override {
      if (++fCount == 3) c->Abort(false);
    }
  } services;
  SetInterpreterServices(&services);
  EXPECT_EQ(Run({"a:=1", "a:=2", "a:=3", "a:=4"}), kErrQ7_Aborted);
  EXPECT_EQ(ProcessText("a"), "2");
  SetInterpreterServices(&fServices);
}

// A For whose header fails does not run: without an error method the method ends there;
// with one, it goes on after the End for once (not at the header again, for ever).
TEST_F(StatementLoop, AForWhoseHeaderFailsDoesNotRun) {
  const std::vector<std::string> lines = {"n:=0", "For($i;1;#5)", "n:=n+1", "End_for", "after:=1"};
  EXPECT_EQ(Run(lines), 99);
  EXPECT_EQ(ProcessText("after"), "<undefined>");
  fServices.fErrorMethod = true;
  EXPECT_EQ(Run(lines), 0);
  EXPECT_EQ(fServices.fErrorMethodCalls, (std::vector<std::pair<sWORD, sLONG>>{{99, 2}}));
  EXPECT_EQ(ProcessText("n"), "0");
  EXPECT_EQ(ProcessText("after"), "1");
}

// The steps pass over the lines doing nothing: the lines an error is reported at, and where
// the method goes on after the error method, must still be the lines themselves.
TEST_F(StatementLoop, LinesAfterCommentsAndElseReportTheirOwnNumbers) {
  fServices.fErrorMethod = true;
  EXPECT_EQ(Run({"e:=1", "// note", "", "If(1<2)", "// inside", "#5", "Else", "e:=3", "End_if", "e:=e+1"}), 0);
  EXPECT_EQ(ProcessText("e"), "2");
  // A condition that is no truth counts as false: the Else branch runs after the error.
  EXPECT_EQ(Run({"// first", "If(1)", "e:=1", "Else", "e:=2", "End_if"}), 0);
  EXPECT_EQ(ProcessText("e"), "2");
  EXPECT_EQ(fServices.fErrorMethodCalls,
            (std::vector<std::pair<sWORD, sLONG>>{{99, 6}, {55, 2}}));
  fServices.fErrorMethod = false;
  EXPECT_EQ(Run({"e:=0", "If(1>2)", "e:=1", "End_if", "// end"}), 0);
  EXPECT_EQ(ProcessText("e"), "0");
  EXPECT_EQ(Run({"// only", "", "// comments"}), 0);
}

// A line of a running method replaced by a command it calls: the run goes on with the
// new line, and later runs see it too.
TEST_F(StatementLoop, AMethodEditedWhileItRunsRunsItsNewLines) {
  struct Editor : TestServices {
    VQ7Tokens* fCode = nullptr;
    bool ExecuteCommand(runtimeq7Link& link) override {
      if (link.fCommand != 7) return TestServices::ExecuteCommand(link);
      fCode->SetLine(3, Tokenize("r:=\"edited\""));
      return true;
    }
  } editor;
  editor.fMethods = fServices.fMethods;
  auto code = MakeMethod({"r:=\"\"", "#7", "r:=\"first\"", "If(r=\"edited\")", "s:=1", "End_if"});
  editor.fCode = code.Get();
  SetInterpreterServices(&editor);
  champvar none[1];
  none[0].fKind = kCV_Undefined;
  EXPECT_EQ(ExecuteProjectMethod(&fContext, code.Get(), 0, none), 0);
  EXPECT_EQ(ProcessText("r"), "edited");
  EXPECT_EQ(ProcessText("s"), "1");
  Run({"r:=0", "s:=0"});
  EXPECT_EQ(ExecuteProjectMethod(&fContext, code.Get(), 0, none), 0);
  EXPECT_EQ(ProcessText("r"), "edited");
  EXPECT_EQ(ProcessText("s"), "1");
  SetInterpreterServices(&fServices);
}

// A method's lines are read once and the reading kept for later passes and runs: the
// same code object run again, recursively, and through Case branches and a late error
// must behave as on its first pass.
TEST_F(StatementLoop, LinesRunAgainBehaveAsOnTheFirstPass) {
  fServices.fMethods["Build"] = MakeMethod({"$0:=\"\"", "For($i;1;$1)", "Case_of", ":($i<3)", "$0:=$0+\"é\"", "Else",
                                            "$0:=$0+\"a\"", "End_case", "End_for", "If($1>1)", "$0:=$0+@Build($1-1)",
                                            "End_if"});
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(Run({"r:=@Build(3)"}), 0);
    EXPECT_EQ(ProcessText("r"), "ééaééé") << pass;
  }
  auto late = MakeMethod({"n:=0", "For($i;1;3)", "n:=n+1", "If($i=2)", "If(1)", "End_if", "End_if", "End_for"});
  for (int pass = 0; pass < 2; ++pass) {
    champvar none[1];
    none[0].fKind = kCV_Undefined;
    EXPECT_EQ(ExecuteProjectMethod(&fContext, late.Get(), 0, none), 55) << pass;
    EXPECT_EQ(ProcessText("n"), "2") << pass;
  }
}

}  // namespace
}  // namespace q7::test
