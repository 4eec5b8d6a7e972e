// A For whose body is compiled statements only runs its passes without the statement
// loop's dispatch. The same loop with a line that keeps the walker added at the end of
// its body takes the statement loop: both must give the same values, errors and error
// method calls.
#include <atomic>

#include "InterpreterTestSupport.h"

namespace q7::test {
namespace {

class SimpleForBody : public InterpreterTest {
 protected:
  SimpleForBody() { fServices.fMethods["Twice"] = MakeMethod({"$0:=$1*2"}); }
  struct Outcome {
    sWORD fError;
    std::string fValues;
    std::vector<std::pair<sWORD, sLONG>> fErrorMethodCalls;
  };
  // Runs `before`, the For line, the body (with the walker's line "#6(0)" at its end when
  // not simple), End for and a copy of the counter $i into `last`.
  Outcome RunLoop(const std::vector<std::string>& before, const std::string& header,
                  const std::vector<std::string>& body, bool simple, bool errorMethod) {
    fServices.fErrorMethod = errorMethod;
    fServices.fErrorMethodCalls.clear();
    std::vector<std::string> lines = {"s:=0", "t:=\"\"", "x:=0", "last:=0"};
    lines.insert(lines.end(), before.begin(), before.end());
    lines.push_back(header);
    lines.insert(lines.end(), body.begin(), body.end());
    if (!simple) lines.push_back("#6(0)");
    lines.push_back("End_for");
    lines.push_back("last:=$i");
    Outcome o;
    o.fError = Run(lines);
    o.fValues = ProcessText("s") + "|" + ProcessText("t") + "|" + ProcessText("x") + "|" + ProcessText("last");
    o.fErrorMethodCalls = fServices.fErrorMethodCalls;
    return o;
  }
};

TEST_F(SimpleForBody, MatchesTheStatementLoop) {
  struct Case {
    std::vector<std::string> fBefore;
    std::string fHeader;
    std::vector<std::string> fBody;
    bool fFails = false;  // raises an error
  };
  const Case cases[] = {
      {{}, "For($i;1;100)", {"s:=s+$i"}},
      {{}, "For($i;10;1;-3)", {"s:=s+$i", "t:=t+\"a\""}},
      {{}, "For($i;5;1)", {"s:=s+$i"}},                    // never runs
      {{}, "For($i;1;10)", {"$i:=$i+1", "s:=s+$i"}},        // the body moves the counter
      {{"n:=4"}, "For($i;1;n)", {"n:=n+1", "s:=s+$i"}},     // the end is read once
      {{}, "For($i;1;8;3)", {"s:=s+$i"}},
      {{}, "For($i;1;6)", {"s:=s+@Twice($i)", "t:=t+\"c\""}},
      {{}, "For($i;1;4)", {"s:=s+$i", "x:=1+\"a\"", "t:=t+\"b\""}, true},  // an error each pass
      {{}, "For($i;1;3)", {"s:=s+@Missing($i)"}, true},                    // an unknown method
      // Real counters and steps; the counter given another kind; variables made meanwhile
      {{}, "For($i;1.5;4)", {"s:=s+$i"}},
      {{}, "For($i;3.5;1;-0.5)", {"s:=s+$i", "x:=x+($i*2)"}},
      {{}, "For($i;1;10)", {"s:=s+$i", "$i:=$i+0.5"}},
      {{}, "For($i;1;10)", {"s:=s+$i", "$i:=\"a\""}},
      {{}, "For($i;1;5)", {"s:=s+$i", "made:=$i", "x:=made*2"}},
      {{"$i:=0"}, "For($i;1;2147483647;1000000000)", {"s:=s+1"}},
  };
  for (const Case& c : cases) {
    for (bool errorMethod : {false, true}) {
      SCOPED_TRACE(c.fHeader + " " + c.fBody.front() + (errorMethod ? " (error method)" : ""));
      const Outcome simple = RunLoop(c.fBefore, c.fHeader, c.fBody, true, errorMethod);
      const Outcome general = RunLoop(c.fBefore, c.fHeader, c.fBody, false, errorMethod);
      if (!c.fFails && !errorMethod) {
        EXPECT_EQ(simple.fError, 0);
      }
      EXPECT_EQ(simple.fError, general.fError);
      EXPECT_EQ(simple.fValues, general.fValues);
      EXPECT_EQ(simple.fErrorMethodCalls, general.fErrorMethodCalls);
    }
  }
}

TEST_F(SimpleForBody, NestedLoopsAndResults) {
  ASSERT_EQ(Run({"s:=0", "For($j;1;3)", "For($i;1;$j)", "s:=s+($i*$j)", "End_for", "End_for"}), 0);
  EXPECT_EQ(ProcessText("s"), Text(Eval("1+2+4+3+6+9")));
  // An error without an error method ends the run at the failing pass.
  EXPECT_NE(Run({"s:=0", "For($i;1;5)", "s:=s+$i", "x:=1+\"a\"", "End_for"}), 0);
  EXPECT_EQ(ProcessText("s"), Text(Eval("1")));
}

// Services that say how their per-statement check decides: the loop calls it only when
// the description says it must, and counts the other statements itself.
class CountingChecks : public TestServices {
 public:
  void CheckTaskThingsToDo(VDBLanguageContext*) override {
    ++fCalls;
    if (fCheck.fStatements) ++*fCheck.fStatements;
  }
  VTaskCheck DescribeTaskCheck(VDBLanguageContext*) override { return fCheck; }

  VTaskCheck fCheck;
  int fCalls = 0;
};

TEST_F(SimpleForBody, TheTaskCheckIsCalledAsItsServicesDescribe) {
  // 3 statements in the statement loop (the first line, For, the first End for), then 100
  // passes of the body line and End for: the statement loop and the For body both check as
  // described.
  const std::vector<std::string> lines = {"s:=0", "For($i;1;100)", "s:=s+$i", "End_for"};
  const int statements = 3 + 2 * 100;
  std::atomic<sLONG> idle{0}, pending{1};
  uint32_t counted = 0;
  struct Case {
    const char* fName;
    VTaskCheck fCheck;
    int fCalls;
  };
  const Case cases[] = {
      {"the call each time", VTaskCheck{}, statements},
      {"no process", VTaskCheck{false, nullptr, nullptr, 0}, 0},
      {"a request pending", VTaskCheck{false, &pending, nullptr, 0}, statements},
      {"counted, a clock every 8", VTaskCheck{false, &idle, &counted, 7}, statements / 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fName);
    CountingChecks checks;
    checks.fMethods = fServices.fMethods;
    checks.fCheck = c.fCheck;
    counted = 0;
    IInterpreterServices* previous = SetInterpreterServices(&checks);
    const sWORD error = Run(lines);
    SetInterpreterServices(previous);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(ProcessText("s"), "5050");
    EXPECT_EQ(checks.fCalls, c.fCalls);
    if (c.fCheck.fStatements) {
      EXPECT_EQ(counted, uint32_t(statements));  // every statement counted once
    }
  }
}

}  // namespace
}  // namespace q7::test
