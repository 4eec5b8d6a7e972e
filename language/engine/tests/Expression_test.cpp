#include "InterpreterTestSupport.h"

namespace q7::test {
namespace {

using Expression = InterpreterTest;

TEST_F(Expression, StrictlyLeftToRightWithParenthesesAndSigns) {
  struct { const char* expr; const char* want; } cases[] = {
      {"2+3*4", "20"},     {"2+(3*4)", "14"},   {"10-4-3", "3"},     {"-5", "-5"},
      {"- -5", "5"},       {"*7", "7"},         {"3-(-2)", "5"},     {"7/2", "3.5"},
      {"1.5*2", "3"},      {"\"ab\"+\"cd\"", "abcd"},
  };
  for (auto& c : cases) {
    champvar v = Eval(c.expr);
    EXPECT_EQ(Text(v), c.want) << c.expr;
    effcv(v);
  }
  sWORD err = 0;
  champvar v = Eval("+5", &err);
  EXPECT_EQ(err, 50);
  effcv(v);
  v = Eval("", &err);
  EXPECT_EQ(v.GetKind(), kCV_Undefined);
  EXPECT_EQ(err, 0);
  v = Eval("1:=2", &err);
  EXPECT_EQ(err, 49);
  effcv(v);
  v = Eval("1+\"a\"", &err);
  EXPECT_EQ(err, kOperKindsRefused);
  effcv(v);
}

// Plain variables and parameters are combined without being copied: their stored values
// must come out unchanged, whichever side of an operator and however often they are used.
TEST_F(Expression, VariablesReadInPlaceKeepTheirValues) {
  ASSERT_EQ(Run({"n:=7", "r:=2.5", "t:=\"ab\"", "x:=n+n*n", "y:=-n+r-r", "z:=t+t+\"c\"", "w:=n", "v:=t",
                 "a:=n>r", "t:=t+t"}), 0);
  struct { const char* name; const char* want; } cases[] = {
      {"n", "7"}, {"r", "2.5"}, {"x", "98"}, {"y", "-7"}, {"z", "ababc"}, {"w", "7"}, {"v", "ab"},
      {"a", "True"}, {"t", "abab"},
  };
  for (auto& c : cases) EXPECT_EQ(ProcessText(c.name), c.want) << c.name;
  // Parameters: the caller's cells are read, not changed; a negated one keeps its sign.
  std::vector<champvar> params(3);
  params[0].fKind = kCV_Undefined;
  params[1].fKind = kCV_Long;
  params[1].SetLong(4);
  params[2].fKind = kCV_Real;
  params[2].SetReal(0.5);
  ASSERT_EQ(Run({"$0:=$1*$1-$2", "p:=-$1+$1", "q:=$2"}, &params), 0);
  EXPECT_EQ(Text(params[0]), "15.5");
  EXPECT_EQ(Text(params[1]), "4");
  EXPECT_EQ(ProcessText("p"), "0");
  EXPECT_EQ(ProcessText("q"), "0.5");
  effcv(params[0]);
}

TEST_F(Expression, LiteralsOfEveryKind) {
  champvar v = Eval("!2024-02-29!+1");
  ASSERT_EQ(v.GetKind(), kCV_Date);
  EXPECT_EQ(v.GetDate(), (datum{1, 3, 2024}));
  v = Eval("?3600?+?60?");
  EXPECT_EQ(v.GetKind(), kCV_Time);
  EXPECT_EQ(v.GetLong(), 3660);
  v = Eval("5000000000+1");
  EXPECT_EQ(v.GetKind(), kCV_Long8);
  EXPECT_EQ(v.GetLong8(), 5000000001LL);
  v = Eval("0.1+0.2=0.3");
  EXPECT_TRUE(v.GetBool());
}

TEST_F(Expression, CharacterOfTheAccumulatedText) {
  champvar v = Eval("(\"ab\"+\"c\")[[2]]");
  EXPECT_EQ(Text(v), "b");
  effcv(v);
  for (const char* bad : {"\"abc\"[[0]]", "\"abc\"[[4]]"}) {
    sWORD err = 0;
    v = Eval(bad, &err);
    EXPECT_EQ(err, 53) << bad;
    effcv(v);
  }
  sWORD err = 0;
  v = Eval("\"abc\"[[\"x\"]]", &err);
  EXPECT_EQ(err, 7);
  effcv(v);
  v = Eval("(1)[[1]]", &err);
  EXPECT_EQ(err, 8);
  effcv(v);
}

TEST_F(Expression, StatementsRunCommandsOnceAndStopAtErrors) {
  EXPECT_EQ(Run({"#1(\"a\";2)"}), 0);
  EXPECT_EQ(fServices.fLog, (std::vector<std::string>{"a,2"}));
  EXPECT_EQ(Run({"x:=#2(1;2;3)"}), 0);
  EXPECT_EQ(ProcessText("x"), "6");
  EXPECT_EQ(Run({"x"}), 0);  // a variable alone has no effect
  EXPECT_EQ(Run({"#999"}), 33);
}

TEST_F(Expression, PluginCommandWithoutResultDropsTheOperatorBeforeIt) {
  EXPECT_EQ(Run({"p:=1+%Beep+2"}), 0);
  EXPECT_EQ(ProcessText("p"), "3");
  EXPECT_EQ(fServices.fPluginCalls, 1);
  EXPECT_EQ(Run({"%Beep"}), 0);
  EXPECT_EQ(fServices.fPluginCalls, 2);
  EXPECT_EQ(Run({"%Unknown"}), 21);
}

}  // namespace
}  // namespace q7::test
