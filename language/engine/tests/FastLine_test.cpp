// Lines run by a method are compiled (VFastLine); the same lines run outside a method take
// the token walker. Both must give the same values, errors and effects.
#include "InterpreterTestSupport.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/variables/TokenNames.h"
#include "language/values/variables/VQ7Variables.h"

namespace q7::test {
namespace {

class FastLine : public InterpreterTest {
 protected:
  FastLine() {
    fServices.fMethods["Twice"] = MakeMethod({"$0:=$1*2"});
    fServices.fMethods["Log"] = MakeMethod({"#1($1)", "$0:=$1"});
    fServices.fMethods["Fails"] = MakeMethod({"#5", "$0:=1"});
    fServices.fMethods["Count"] = MakeMethod({"$0:=$0"});  // no argument: $0 undefined
  }
  // The process variables the statements read.
  void SetVariables() {
    ASSERT_EQ(Run({"n:=7", "r:=2.5", "t:=\"ab\"", "d:=!2024-02-28!", "b:=n=7", "big:=2147483647"}), 0);
    champvar a;
    NewLongArray(a, 3);
    SetLongInArray(a, 3);
    a.SetCurrent(2);
    uint8_t token[256];
    VStringToTokenName(vkit::VString("arr"), token);
    VQ7Variables* table = fContext.GetVariables(kScopeProcess, 0);
    // A replacement takes the new contents without freeing the old ones.
    if (AttributedValue* old = table->GetVariableAttributedValue(*fContext.GetCollator(), token)) effcv(old->fValue);
    table->ReplaceValue(*fContext.GetCollator(), token, &a);
  }
  static void SetLongInArray(champvar& a, sLONG n) {
    for (sLONG i = 1; i <= n; ++i) {
      champvar v;
      v.fKind = kCV_Long;
      v.SetLong(i * 10);
      SetArrayCVElem(a, i, -1, v, 0);
    }
  }
  struct Outcome {
    sWORD fError;
    std::string fValue;
    std::vector<std::string> fLog;
    std::string fParam;
  };
  // One statement with a target named `target`, by the walker (no method) or compiled (a
  // method's line), with parameters 1 (an integer) and 2 (a real).
  Outcome RunStatement(const std::string& statement, bool compiled, const char* target) {
    SetVariables();
    fServices.fLog.clear();
    std::vector<champvar> params(3);
    params[0].fKind = kCV_Undefined;
    params[1].fKind = kCV_Long;
    params[1].SetLong(4);
    params[2].fKind = kCV_Real;
    params[2].SetReal(0.5);
    for (auto& p : params) p.fFlag = 0;
    Outcome o;
    if (compiled) {
      o.fError = Run({statement}, &params);
    } else {
      FormulaHandle f = Tokenize(statement);
      calcblock frame(&fContext, 2, params.data());
      fContext.SetError(0);
      calculLink link(&frame, f);
      o.fError = link.Execute(nullptr);
      DisposeFormula(f);
      fContext.SetError(0);
    }
    o.fValue = ProcessText(target);
    o.fLog = fServices.fLog;
    o.fParam = Text(params[1]);
    for (auto& p : params) effcv(p);
    return o;
  }
};

TEST_F(FastLine, CompiledLinesMatchTheWalker) {
  const char* expressions[] = {
      // integers, reals, mixed, signs, wrapping, 64 bits
      "n+1", "n*n-n", "n/2", "-n", "- -n", "n-(-n)", "r*2", "n+r", "r+n", "-r+n", "big+n", "big*big",
      "n*1103515245L", "(n*1103515245L+12345)%2147483648", "n%3", "n\\2", "n^2", "n&3", "n|8", "n<<2",
      "n%-1", "n%0", "n\\0", "n\\-1", "-n%3", "5000000000+n", "n-5000000000", "5000000000*5000000000",
      "-5000000000+1", "5000000000%7", "5000000000%-1", "5000000000/2", "5000000000<n", "n<5000000000",
      "5000000000=5000000000", "5000000000+r", "r*5000000000", "n*-1103515245L", "5000000000\\3",
      "5000000000-(-n)",
      // comparisons, reals within the epsilon
      "n<r", "r<n", "n=7", "n#7", "n<=7", "n>=8", "r=2.5000001", "r=2.51", "r#2.5000001", "r<=2.5000001",
      "r>=2.5000001", "r<2.5000001", "n=7.0000001", "(n<8)", "((r>2))", "-(n<8)", "(n<8)+1", "1+(n<8)",
      "(n<8)=(r>2)", "($1<2)",
      // texts, dates, booleans, kinds refused
      "t+\"cd\"", "t+t", "t<\"b\"", "t=\"AB\"", "t*2", "d+1", "d-d", "d<d", "b&b", "b|(n=1)", "1+\"a\"",
      "t-1", "d*d", "b+1",
      // arrays read as their current element; unknown variables; parameters
      "arr", "arr+1", "u+1", "u", "(n+1)*(n-1)", "((n))", "$1+$2", "$3", "-$1", "$2*$1", "$1/0",
      // project methods: results, nesting, errors, argument errors before the call
      "@Twice(n)", "@Twice(@Twice(n))+1", "n+@Twice(n)", "@Missing(1)", "@Fails(1)+@Log(2)",
      "@Log(1+\"a\")+@Log(2)", "@Log(n)+@Log(r)", "@Count", "@Count()", "@Twice($1)-$1",
  };
  int i = 0;
  for (const char* e : expressions) {
    const std::string target = "res" + std::to_string(i++);
    const std::string statement = target + ":=" + e;
    const Outcome walked = RunStatement(statement, false, target.c_str());
    const Outcome compiled = RunStatement(statement, true, target.c_str());
    EXPECT_EQ(compiled.fError, walked.fError) << e;
    EXPECT_EQ(compiled.fValue, walked.fValue) << e;
    EXPECT_EQ(compiled.fLog, walked.fLog) << e;
  }
}

TEST_F(FastLine, ConditionsOfNumbersDecideAsTheWalker) {
  SetVariables();
  // Comparisons in groups, a comparison of two truths (not numbers: the general way).
  ASSERT_EQ(Run({"c:=0", "If((n<8))", "c:=c+1", "End_if", "If(((r>9)))", "c:=c+10", "End_if",
                 "If((n<8)=(r>2))", "c:=c+100", "End_if"}),
            0);
  EXPECT_EQ(ProcessText("c"), "101");
  // A number is no condition.
  EXPECT_EQ(Run({"If((n+1))", "x:=1", "End_if"}), 55);
}

TEST_F(FastLine, CompiledTargetsMatchTheWalker) {
  struct { const char* statement; const char* target; } cases[] = {
      {"n:=n+1", "n"},          {"n:=r", "n"},           {"r:=n", "r"},          {"t:=t+\"cd\"", "t"},
      {"t:=t+t", "t"},          {"t:=t+1", "t"},         {"n:=t", "n"},          {"b:=n", "b"},
      {"d:=d+1", "d"},          {"n:=big*big", "n"},     {"n:=n*1103515245L", "n"},
      {"arr:=3", "arr"},        {"arr:=n+r", "arr"},     {"u:=n", "u"},          {"u:=u", "u"},
      {"t:=t+u", "t"},          {"n:=@Fails(1)", "n"},
  };
  for (auto& c : cases) {
    const Outcome walked = RunStatement(c.statement, false, c.target);
    const Outcome compiled = RunStatement(c.statement, true, c.target);
    EXPECT_EQ(compiled.fError, walked.fError) << c.statement;
    EXPECT_EQ(compiled.fValue, walked.fValue) << c.statement;
  }
  // Parameters and array elements (indexes checked as the walker checks them).
  struct { const char* statement; const char* probe; } stores[] = {
      {"$1:=$1+n", "n"},  {"$1:=r", "n"},     {"$1:=t", "n"},      {"arr{2}:=n*3", "arr{2}"},
      {"arr{n-5}:=r", "arr{2}"}, {"arr{9}:=1", "arr{3}"}, {"arr{-1}:=1", "arr{1}"}, {"arr{t}:=1", "arr{1}"},
      {"arr{1+\"a\"}:=1", "arr{1}"}, {"n{1}:=1", "n"}, {"$1:=$1", "n"}, {"$1:=$2", "n"}, {"$1:=n<r", "n"},
      {"$1:=-$2", "n"},   {"$1:=u", "n"},     {"$1:=arr", "n"},    {"$1:=$1*$2", "n"},
      {"$1:=@Twice(n)", "n"}, {"$1:=@Twice($1)+@Log(2)", "n"}, {"$1:=t+\"cd\"", "n"}, {"$1:=@Fails(1)", "n"},
      {"$1:=@Log(t)", "n"},   {"$1:=n+@Log(t)", "n"}, {"$1:=@Twice(n)^2", "n"}, {"$1:=@Log(2)+t", "n"},
      {"$1:=-@Twice(n)", "n"}, {"$1:=r*@Twice(2)<n", "n"}, {"$1:=@Log(t)+@Log(1)", "n"}, {"$1:=@Count()", "n"},
  };
  for (auto& c : stores) {
    const std::string probe = std::string("probe:=") + c.probe;
    const Outcome walked = RunStatement(c.statement, false, "n");
    ASSERT_EQ(Run({probe}), 0) << probe;
    const std::string walkedProbe = ProcessText("probe");
    const Outcome compiled = RunStatement(c.statement, true, "n");
    ASSERT_EQ(Run({probe}), 0) << probe;
    EXPECT_EQ(compiled.fError, walked.fError) << c.statement;
    EXPECT_EQ(compiled.fParam, walked.fParam) << c.statement;
    EXPECT_EQ(ProcessText("probe"), walkedProbe) << c.statement;
  }
}

// Lines of numbers run in registers first and give up for anything else (a text, a
// boolean operand, an undefined or array variable, a negated first group): either way the
// walker's value, error and stamp.
TEST_F(FastLine, NumericLinesMatchTheWalker) {
  const char* expressions[] = {
      "3.7*r*(1-r)", "n+(r/n)", "(n+1)*(n-(r*2))", "((n*2)+(r-(n/3)))", "-(n+1)", "n*-(r+1)", "n-(-(n))",
      "(n<r)+1", "(n=7)", "n<(r*3)", "(n)", "n+(t)", "(n+u)*2", "arr*(n+1)", "(big+1)*2", "(5000000000+n)*2",
      "(n\\2)%(n-4)", "$1*(n+$2)", "($1+$3)", "r/(n-7)", "(n%0)+(n\\0)",
  };
  int i = 0;
  for (const char* e : expressions) {
    const std::string target = "num" + std::to_string(i++);
    const std::string statement = target + ":=" + e;
    const Outcome walked = RunStatement(statement, false, target.c_str());
    const Outcome compiled = RunStatement(statement, true, target.c_str());
    EXPECT_EQ(compiled.fError, walked.fError) << e;
    EXPECT_EQ(compiled.fValue, walked.fValue) << e;
  }
  // Stores over each kind: in place when the kinds agree, else the walker's conversion; the
  // change stamped once either way.
  struct { const char* statement; const char* target; } stores[] = {
      {"n:=n+(n*2)", "n"}, {"r:=r*(r+1)", "r"}, {"b:=n<(r*4)", "b"}, {"n:=r+(n*2)", "n"}, {"r:=n+1", "r"},
      {"b:=n+1", "b"}, {"t:=n*(r+1)", "t"}, {"arr:=n-(r*2)", "arr"}, {"n:=5000000000+(n*2)", "n"},
  };
  uint8_t token[256];
  for (auto& c : stores) {
    VStringToTokenName(vkit::VString(c.target), token);
    uint32_t stamps[2];
    Outcome outcomes[2];
    for (bool compiled : {false, true}) {
      SetVariables();
      AttributedValue* rec =
          fContext.GetVariables(kScopeProcess, 0)->GetVariableAttributedValue(*fContext.GetCollator(), token);
      ASSERT_NE(rec, nullptr) << c.statement;
      const uint32_t before = rec->fStamp;
      outcomes[compiled] = RunStatement(c.statement, compiled, c.target);
      rec = fContext.GetVariables(kScopeProcess, 0)->GetVariableAttributedValue(*fContext.GetCollator(), token);
      stamps[compiled] = rec ? rec->fStamp - before : 0;
    }
    EXPECT_EQ(outcomes[1].fError, outcomes[0].fError) << c.statement;
    EXPECT_EQ(outcomes[1].fValue, outcomes[0].fValue) << c.statement;
    EXPECT_EQ(stamps[1], stamps[0]) << c.statement;
  }
}

// A numeric line keeps the records of the locals it read: a nested run of the same line
// (other locals, read until a text ends the numeric form) must not leave its records to
// the outer run.
TEST_F(FastLine, NestedRunsOfALineReadTheirOwnLocals) {
  fServices.fErrorMethod = true;  // the nested run's refused sums are handled: both go on
  fServices.fMethods["Nest"] = MakeMethod({"$a:=$1", "$b:=$2", "$c:=$3", "$s:=0", "$n:=0", "For($i;1;2)",
                                           "$s:=$s+($a/$b)+$c", "If(($i=1)&($a=1))",
                                           "$n:=@Nest(10;5;\"x\")", "End_if", "End_for", "$0:=$s"});
  ASSERT_EQ(Run({"r:=@Nest(1;1;1)"}), 0);
  EXPECT_EQ(ProcessText("r"), "4");
  EXPECT_FALSE(fServices.fErrorMethodCalls.empty());
}

// Appending to a text in place must not show through copies taken before, and must give
// the text the walker would build.
TEST_F(FastLine, TextAppendsLeaveCopiesAlone) {
  ASSERT_EQ(Run({"t:=\"ab\"", "u:=t", "t:=t+\"cd\"", "w:=t", "t:=t+\"ef\"", "t:=t+u", "t:=t+t"}), 0);
  EXPECT_EQ(ProcessText("u"), "ab");
  EXPECT_EQ(ProcessText("w"), "abcd");
  EXPECT_EQ(ProcessText("t"), "abcdefababcdefab");
  ASSERT_EQ(Run({"t:=\"\"", "For($i;1;1000)", "t:=t+\"x\"", "If($i=500)", "half:=t", "End_if", "End_for"}), 0);
  for (auto [name, length] : {std::pair{"half", 500}, std::pair{"t", 1000}}) {
    champvar v = Process(name);
    EXPECT_EQ(v.GetInline().fLength, length) << name;
    effcv(v);
  }
  // Appending records a change of the variable as a new value would.
  uint8_t token[256];
  VStringToTokenName(vkit::VString("t"), token);
  AttributedValue* rec =
      fContext.GetVariables(kScopeProcess, 0)->GetVariableAttributedValue(*fContext.GetCollator(), token);
  ASSERT_NE(rec, nullptr);
  const uint32_t stamp = rec->fStamp;
  const vkit::uLONG tag = rec->fValue.GetInline().fTag;
  ASSERT_EQ(Run({"t:=t+\"y\""}), 0);
  EXPECT_EQ(rec->fStamp, stamp + 1);
  EXPECT_NE(rec->fValue.GetInline().fTag, tag);
  // A text from a parameter, and a kind that is no text: the walker's error.
  fServices.fMethods["Add"] = MakeMethod({"s:=\"<\"", "s:=s+$1", "s:=s+$2"});
  EXPECT_EQ(Run({"z:=@Add(\"a\";2)"}), kOperKindsRefused);
  EXPECT_EQ(ProcessText("s"), "<a");
}

// Reused locals tables start empty in every call, and locals of one call are not seen by
// the next.
TEST_F(FastLine, CallsGetFreshLocals) {
  // An undefined value is not stored: $0 stays -1 unless $seen holds something.
  fServices.fMethods["Probe"] = MakeMethod({"$0:=-1", "$0:=$seen", "$seen:=$1"});
  fServices.fMethods["Empty"] = MakeMethod({"$0:=$1"});
  ASSERT_EQ(Run({"a:=@Probe(5)", "e:=@Empty(1)", "b:=@Probe(6)", "c:=@Probe(@Probe(1))"}), 0);
  EXPECT_EQ(ProcessText("a"), "-1");
  EXPECT_EQ(ProcessText("b"), "-1");
  EXPECT_EQ(ProcessText("c"), "-1");
  EXPECT_EQ(fContext.GetCallDepth(), 0u);
}

class FastLineLegacy : public FastLine {
 protected:
  bool UseUnicode() const override { return false; }
};

// Without Unicode, text literals are legacy texts: such lines keep the walker.
TEST_F(FastLineLegacy, TextLinesKeepTheirLegacyKinds) {
  ASSERT_EQ(Run({"t:=\"ab\"", "t:=t+\"cd\"", "For($i;1;3)", "t:=t+\"e\"", "End_for", "n:=1+2"}), 0);
  EXPECT_EQ(ProcessText("t"), "abcdeee");
  EXPECT_EQ(ProcessText("n"), "3");
}

}  // namespace
}  // namespace q7::test
