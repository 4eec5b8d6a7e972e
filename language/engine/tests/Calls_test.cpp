#include "InterpreterTestSupport.h"

namespace q7::test {
namespace {

using Calls = InterpreterTest;

TEST_F(Calls, ManyParametersAndAResult) {
  // Sum of all parameters, by computed parameter numbers.
  fServices.fMethods["Sum"] = MakeMethod({"$0:=0", "For($i;1;25)", "$0:=$0+${$i}", "End_for"});
  std::string call = "s:=@Sum(";
  for (int i = 1; i <= 25; ++i) call += std::to_string(i) + (i < 25 ? ";" : ")");
  EXPECT_EQ(Run({call}), 0);
  EXPECT_EQ(ProcessText("s"), "325");
  // Beyond the parameter count a parameter reads as undefined and takes no assignment.
  fServices.fMethods["Probe"] = MakeMethod({"$3:=5", "$0:=$3"});
  EXPECT_EQ(Run({"u:=0", "u:=@Probe(1;2)", "k:=u"}), 0);
  EXPECT_EQ(ProcessText("k"), "0");
  EXPECT_EQ(Run({"u:=@Probe(1;#8)"}), 84);
  EXPECT_EQ(Run({"u:=${\"a\"}"}), 46);
}

TEST_F(Calls, ParametersTakeAnyKindUntilConverted) {
  fServices.fMethods["Kinds"] = MakeMethod({"$1:=\"text\"", "$1:=3", "$0:=$1+1"});
  EXPECT_EQ(Run({"r:=@Kinds(1)"}), 0);
  EXPECT_EQ(ProcessText("r"), "4");
}

TEST_F(Calls, RecursionAndLocalsPerCall) {
  fServices.fMethods["Fib"] =
      MakeMethod({"$n:=$1", "If($n<2)", "$0:=$n", "Else", "$0:=@Fib($n-1)+@Fib($n-2)", "End_if"});
  EXPECT_EQ(Run({"f:=@Fib(15)"}), 0);
  EXPECT_EQ(ProcessText("f"), "610");
  // Runaway recursion fails with an error instead of overflowing the stack.
  fServices.fMethods["Deep"] = MakeMethod({"$0:=@Deep($1+1)"});
  EXPECT_EQ(Run({"d:=@Deep(1)"}), kErrQ7_StackFull);
}

TEST_F(Calls, ErrorsInsideCalledMethodsReachTheCaller) {
  fServices.fMethods["Fails"] = MakeMethod({"#5", "after:=1"});
  EXPECT_EQ(Run({"before:=1", "@Fails", "caller:=1"}), 99);
  EXPECT_EQ(ProcessText("after"), "<undefined>");
  EXPECT_EQ(ProcessText("caller"), "<undefined>");
  // With the error method installed, the callee's failing line goes to it and both go on.
  fServices.fErrorMethod = true;
  EXPECT_EQ(Run({"@Fails", "caller:=1"}), 0);
  EXPECT_EQ(ProcessText("after"), "1");
  EXPECT_EQ(ProcessText("caller"), "1");
  ASSERT_EQ(fServices.fErrorMethodCalls.size(), 1u);
  EXPECT_EQ(fServices.fErrorMethodCalls[0].second, 1);
}

}  // namespace
}  // namespace q7::test
