// Whole methods run twice, each time in a fresh process context: as the interpreter runs
// them (compiled lines and simple steps, the compact loop, direct calls) and with every line
// through the token walker, the reference semantics (SetWalkerOnly). Both runs must give
// the same errors, the same variables, the same calls of the error method and the same
// statements seen by the statement trace. The corpus of tests/e2e/language runs both ways
// as well (q7-methodrun --walker).
#include "EndToEndTestSupport.h"

namespace q7::test {
namespace {

// A statement trace that counts the statements of each line, by method name and line.
class LineCounts : public IStatementTrace {
 public:
  explicit LineCounts(const TokenDatabase& database) : fDatabase(database) {}
  void Statement(VDBLanguageContext*, const VQ7Tokens* code, sLONG line) override {
    ++fCounts[fDatabase.NameOf(code) + ":" + std::to_string(line)];
  }
  std::map<std::string, int> fCounts;

 private:
  const TokenDatabase& fDatabase;
};

class MethodComparison : public EndToEnd {
 protected:
  MethodComparison() {
    fDatabase->Add("Fib", {"If($1<2)", "$0:=$1", "Else", "$0:=@Fib($1-1)+@Fib($1-2)", "End_if"});
    fDatabase->Add("IsEven", {"If($1=0)", "$0:=1=1", "Else", "$0:=@IsOdd($1-1)", "End_if"});
    fDatabase->Add("IsOdd", {"If($1=0)", "$0:=1=0", "Else", "$0:=@IsEven($1-1)", "End_if"});
    fDatabase->Add("Twice", {"If($1<1)", "$0:=0", "Else", "$0:=@Twice($1-1)+2", "End_if"});
    // An error deep in the calls: Safe's square root of a negative number.
    fDatabase->Add("Safe", {"$0:=0", "$0:=#2($1)"});
    fDatabase->Add("Down", {"If($1<1)", "$0:=@Safe(0-1)", "Else", "$0:=@Down($1-1)+1", "End_if"});
    // A text where the compact form expects numbers.
    fDatabase->Add("Suffix", {"If($1<1)", "$0:=\"x\"", "Else", "$0:=@Suffix($1-1)+\"y\"", "End_if"});
    // A parameter the caller does not pass.
    fDatabase->Add("NeedsTwo", {"$0:=$1+$2"});
    // A tiny method whose call line gives no number, with steps after it.
    fDatabase->Add("Mixed", {"$2:=@IsEven($1)", "$0:=$1+1", "$3:=@Fib($1)+@IsOdd($1)", "$0:=$0+1"});
    fDatabase->Add("Count", {"count:=count+1", "$0:=$1"});
  }

  // What a run leaves: its error, every process variable, the error method's calls, the
  // statements the trace saw.
  struct Outcome {
    sWORD fError = 0;
    std::map<std::string, std::string> fVariables;
    std::vector<sWORD> fErrorCodes;
    size_t fCallDepth = 0;
    std::map<std::string, int> fTrace;
    bool operator==(const Outcome&) const = default;
    friend void PrintTo(const Outcome& o, std::ostream* os) {
      *os << "error " << o.fError << ", depth " << o.fCallDepth << ", error method for:";
      for (sWORD e : o.fErrorCodes) *os << ' ' << e;
      for (const auto& [name, value] : o.fVariables) *os << ", " << name << "=" << value;
      *os << "; statements:";
      for (const auto& [line, count] : o.fTrace) *os << ' ' << line << "x" << count;
    }
  };

  // Runs the methods one after the other in one new context; `between` runs after each.
  Outcome RunAll(bool walkerOnly, const std::vector<std::string>& methods, bool errorMethod,
                 const std::function<void(size_t)>& between) {
    SetWalkerOnly(walkerOnly);
    fDatabase->fErrorCodes.clear();
    auto context = NewContext();
    if (errorMethod) context->SetOnErrorCallback(vkit::VString("OnErr"));
    LineCounts trace(*fDatabase);
    context->SetStatementTrace(&trace);
    Outcome o;
    for (size_t i = 0; i < methods.size(); ++i) {
      context->SetError(0);
      const sWORD error = Run(context.Get(), methods[i].c_str());
      if (error != 0) o.fError = error;
      if (between) between(i);
    }
    SetWalkerOnly(false);
    VQ7Variables* table = context->GetVariables(kScopeProcess, 0);
    std::vector<vkit::VString> names;
    table->GetVariableNames(names);
    for (const vkit::VString& name : names) o.fVariables[name.ToUTF8()] = Text(context.Get(), name.ToUTF8().c_str());
    o.fErrorCodes = fDatabase->fErrorCodes;
    o.fCallDepth = context->GetContext_interpreted()->GetCallDepth();
    o.fTrace = trace.fCounts;
    return o;
  }

  struct Case {
    const char* fName;
    std::vector<std::string> fLines;
    bool fErrorMethod = false;
  };
  // Each case as the method "Case", run twice in a row (the second run takes the call
  // sites and forms the first one made).
  void Compare(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.fName);
      fDatabase->Add("Case", c.fLines);
      const Outcome fast = RunAll(false, {"Case", "Case"}, c.fErrorMethod, nullptr);
      const Outcome walked = RunAll(true, {"Case", "Case"}, c.fErrorMethod, nullptr);
      EXPECT_EQ(fast, walked);
      EXPECT_FALSE(fast.fVariables.empty());
    }
  }
};

TEST_F(MethodComparison, RecursionAndCallsGiveWhatTheWalkerGives) {
  Compare({
      {"recursion", {"f:=@Fib(12)", "g:=@Fib(1)", "h:=@Fib(12.5)"}},
      {"mutual recursion", {"e:=@IsEven(10)", "o:=@IsEven(7)"}},
      {"calls in a loop", {"s:=0.5", "For($i;1;20)", "s:=s+@Twice($i)", "End_for"}},
      {"calls of every kind",
       {"count:=0", "a:=@Twice(3)+@Fib(5.0)*2", "b:=@Count(@Twice(2))", "c:=#1(0-@Fib(6))", "d:=@Twice(1.5)+0.25"}},
      {"a text result", {"t:=@Suffix(3)", "u:=@Suffix(0)"}},
      {"a parameter not passed", {"before:=1", "n:=@NeedsTwo(1)", "after:=1"}},
      {"a call line of a tiny method giving no number",
       {"m:=@Mixed(4;0;0)", "k:=0", "For($i;1;3)", "k:=k+@Mixed($i;0;0)", "End_for"}},
      {"the same with the error method", {"handled:=0", "m:=@Mixed(4;0;0)", "after:=m"}, true},
  });
}

TEST_F(MethodComparison, LoopsAndCaseOfGiveWhatTheWalkerGives) {
  Compare({
      {"For up and down",
       {"s:=0", "For($i;1;100)", "s:=s+$i", "End_for", "t:=0", "For($j;10;1;0-3)", "t:=t*2+$j", "End_for",
        "last:=$j"}},
      {"nested For with a condition",
       {"n:=0", "For($i;1;6)", "For($j;$i;6)", "If(($i*$j)%2=0)", "n:=n+1", "Else", "n:=n-1", "End_if", "End_for",
        "End_for"}},
      {"While and Repeat", {"n:=0", "While(n<10)", "n:=n+3", "End_while", "k:=1", "Repeat", "k:=k*2", "Until(k>100)"}},
      {"Case of",
       {"a:=0", "b:=0", "c:=0", "For($i;1;5)", "Case_of", ":($i=1)", "a:=a+1", ":($i<4)", "b:=b+$i", "Else", "c:=$i",
        "End_case", "End_for"}},
      {"texts", {"t:=\"\"", "For($i;1;20)", "t:=t+\"ab\"", "End_for", "n:=#3(t)", "u:=t+t"}},
      // Each store form (in place as a number, appended in place, both) meeting values it
      // does not take, in the statement loop and in a compiled For body.
      {"stores in place meeting other kinds",
       {"a:=1", "b:=2", "a:=a+b", "t:=\"x\"", "u:=\"yz\"", "t:=t+u", "n:=t+u", "For($i;1;3)", "t:=t+u", "a:=a+b",
        "n:=t+u", "u:=u+\"w\"", "End_for", "$p:=\"q\"", "$p:=$p+u", "b:=b+\"no\"", "after:=1"},
       true},
      {"reals", {"x:=0.5", "acc:=0", "For($i;1;50)", "x:=3.7*x*(1-x)", "acc:=acc+(x/$i)", "End_for", "lt:=acc<x"}},
      {"integer division by 0 and -1",
       {"z:=#3(\"\")", "one:=#3(\"a\")", "m:=z-one", "seven:=#3(\"abcdefg\")", "q0:=seven\\z", "r0:=seven%z",
        "q1:=seven\\m", "r1:=seven%m", "big:=7L*m", "q2:=big\\m", "r2:=big%m", "r3:=7L%z"}},
  });
}

TEST_F(MethodComparison, ErrorsGiveWhatTheWalkerGives) {
  Compare({
      {"an error deep in the calls", {"x:=1", "d:=@Down(3)", "y:=1"}},
      {"the same with the error method", {"handled:=0", "d:=@Down(3)", "y:=1"}, true},
      {"an error in a loop with the error method",
       {"handled:=0", "n:=0", "For($i;1;4)", "r:=#2(2-$i)", "n:=n+1", "End_for"}, true},
      {"an error in a condition", {"x:=1", "If(#2(0-1)>0)", "y:=1", "End_if", "z:=1"}, true},
      {"errors from calls in a compiled For body",
       {"handled:=0", "n:=0", "For($i;1;4)", "d:=@Down($i-3)", "n:=n+d", "End_for", "after:=n"}, true},
      {"a kind error", {"x:=1", "y:=\"a\"+1", "z:=1"}},
  });
}

TEST_F(MethodComparison, CodeEditedBetweenRunsGivesWhatTheWalkerGives) {
  // The callee's line is replaced after the first run: the second run takes the new line.
  fDatabase->Add("Passes", {"same:=0", "For($i;1;3)", "t:=@Twice(5)", "d:=@Down(3)", "If($i=1)", "t1:=t", "End_if",
                            "If(t=t1)", "same:=same+1", "End_if", "End_for"});
  const auto edit = [&](size_t run) {
    if (run == 0) fDatabase->Code("Twice")->SetLine(4, Tokenize("$0:=@Twice($1-1)+3"));
  };
  const auto restore = [&] { fDatabase->Code("Twice")->SetLine(4, Tokenize("$0:=@Twice($1-1)+2")); };
  const Outcome fast = RunAll(false, {"Passes", "Passes"}, true, edit);
  restore();
  const Outcome walked = RunAll(true, {"Passes", "Passes"}, true, edit);
  EXPECT_EQ(fast, walked);
  EXPECT_EQ(fast.fVariables.at("t"), "15");
}

// The statement trace is set in one place (the task check every loop makes before a
// statement) and sees every statement of every method, whichever form runs it: the compact
// loop (Fib), the statement loop's simple and compiled steps, a simple For body, a While.
TEST_F(MethodComparison, TheStatementTraceSeesEveryStatementOfEveryForm) {
  fDatabase->Add("Traced", {"// a comment", "f:=@Fib(5)", "If(f>1)", "g:=1", "Else", "g:=2", "End_if", "s:=0",
                            "For($i;1;4)", "s:=s+$i", "End_for", "n:=0", "While(n<2)", "n:=n+1", "End_while"});
  for (bool walkerOnly : {false, true}) {
    SCOPED_TRACE(walkerOnly ? "walker" : "interpreter");
    const Outcome o = RunAll(walkerOnly, {"Traced", "Traced"}, false, nullptr);
    EXPECT_EQ(o.fError, 0);
    const std::map<std::string, int> expected = {
        // Fib(5) makes 15 calls, each runs its If; 8 of them store $1, 7 the sum.
        {"Fib:1", 2 * 15}, {"Fib:2", 2 * 8}, {"Fib:4", 2 * 7},
        // The comment, the Else and End if are passed over; the false branch never runs.
        {"Traced:2", 2}, {"Traced:3", 2}, {"Traced:4", 2}, {"Traced:8", 2},
        // For and End for: the header once, End for before the first pass and after each.
        {"Traced:9", 2}, {"Traced:10", 2 * 4}, {"Traced:11", 2 * 5},
        {"Traced:12", 2}, {"Traced:13", 2 * 3}, {"Traced:14", 2 * 2}, {"Traced:15", 2 * 2}};
    EXPECT_EQ(o.fTrace, expected);
  }
}

}  // namespace
}  // namespace q7::test
