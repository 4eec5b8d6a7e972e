// Built-in command calls read their arguments as the command's prototype says: values
// checked and converted by kind, references passed as operand tokens, formulas passed
// unevaluated, and wrong kinds or counts refused before the command runs. The prototypes
// are the lines of data/calls.q7syntax (line N is command N).
#include <map>
#include <sstream>

#include "EngineTestSupport.h"
#include "InterpreterTestSupport.h"
#include "language/code/tokens/CTokens2Text.h"
#include "language/engine/arguments/TableArguments.h"
#include "language/engine/catalogue/VLegacyLanguage.h"
#include "language/engine/context/VDBLanguageContext_interpreted.h"
#include "language/engine/errors/LanguageErrors.h"

namespace q7::test {
namespace {

constexpr sWORD kFormulaCommand = 15;
constexpr sWORD kNewObject = 25;
constexpr sWORD kNewCollection = 26;
constexpr sWORD kAssert = 1129;
constexpr sWORD kDeclaration = 280;

const char* const kFixture = Q7_TEST_DATA_DIR "/calls.q7syntax";

// A line of the test source language where "§T.F§" stands for the field token [T]F
// (table T, field F; F 0 for the table) and "#-N" for command -N.
FormulaHandle Line(const std::string& src) {
  VQ7FormulaBuilder b;
  size_t from = 0;
  while (from <= src.size()) {
    const size_t mark = src.find("§", from);  // two bytes in UTF-8
    const size_t negative = src.find("#-", from);
    const size_t at = std::min(mark, negative);
    const std::string piece = src.substr(from, at == std::string::npos ? std::string::npos : at - from);
    if (!piece.empty()) {
      FormulaHandle f = Tokenize(piece);
      EXPECT_NE(f, nullptr) << piece;
      b.PutFormula(f);
      DisposeFormula(f);
    }
    if (at == std::string::npos) break;
    if (at == negative) {
      size_t end = at + 2;
      while (end < src.size() && std::isdigit(uint8_t(src[end]))) ++end;
      b.PutCommand(sWORD(-std::stoi(src.substr(at + 2, end - at - 2))));
      from = end;
    } else {
      const size_t close = src.find("§", at + 2);
      const std::string field = src.substr(at + 2, close - at - 2);
      const size_t dot = field.find('.');
      b.PutField(sWORD(std::stoi(field.substr(0, dot))), sWORD(std::stoi(field.substr(dot + 1))));
      from = close + 2;
    }
  }
  return b.Create();
}

// An argument as text: a value with its kind, or what an operand token names.
std::string DescribeArgument(const runtimeq7Link& link, sLONG i) {
  if (link.GetArgumentMark(i) == kArgumentOperand) {
    const uint8_t* b = link.GetArgumentOperand(i)->fBytes;
    switch (b[0]) {
      case tokenVariable: {
        std::string s = "var" + std::to_string(b[2]) + ":" + std::string(reinterpret_cast<const char*>(b + 17), b[16]);
        const int32_t index = LoadPacked<int32_t>(b + 4);
        if (index >= 0) s += "{" + std::to_string(index) + "}";
        return s;
      }
      case xcritere:
        return "field[" + std::to_string(LoadPacked<sWORD>(b + 4)) + "]" + std::to_string(LoadPacked<sWORD>(b + 2));
      case parametre: return "param" + std::to_string(LoadPacked<sWORD>(b + 2));
      case operation: return "op" + std::to_string(b[2]);
      default: return "token" + std::to_string(b[0]);
    }
  }
  const champvar& v = *link.GetArgumentCell(i);
  if (v.fFlag != kArgumentValue) return "marked";
  switch (v.GetKind()) {
    case kCV_Real: case kCV_Long: case kCV_Long8: case kCV_Time: case kCV_Boolean: case kCV_Unicode:
      return Format(v) + "/" + std::to_string(v.GetKind());
    default: return "/" + std::to_string(v.GetKind());
  }
}

// Commands by the fixture's prototypes: each call is recorded as "N:arg|arg", its result
// is its argument count; 25 and 26 make an object and a collection.
class CallServices : public TestServices {
 public:
  VLegacyLanguage fCatalogue;
  std::vector<std::string> fCalls;
  std::vector<std::vector<uint8_t>> fExpected;

  const uint8_t* GetCommandPrototype(sLONG n) override { return fCatalogue.GetCommandPrototype(n); }

  bool ExecuteCommand(runtimeq7Link& link) override {
    if (link.fCommand < 1 || link.fCommand > fCatalogue.GetCommandCount()) return false;
    if (link.fCommand == kNewObject || link.fCommand == kNewCollection) {
      if (!link.fResult) return true;
      if (link.fCommand == kNewObject) {
        link.fResult->fKind = kCV_Object;
        link.fResult->SetObject(new vkit::VJSONObject());
      } else {
        link.fResult->fKind = kCV_Collection;
        link.fResult->SetCollection(new vkit::VJSONArray());
      }
      return true;
    }
    std::string call = std::to_string(link.fCommand) + ":";
    for (sLONG i = 0; i < link.fArgumentCount; ++i) {
      if (i > 0) call += "|";
      if (link.fCommand == kFormulaCommand && i == 0) {
        // The formula's three entries: the token list, the first token's position, none.
        call += "formula@" + std::to_string(uint16_t(reinterpret_cast<uintptr_t>(link.fArguments[1])));
        if (link.fArguments[0] != reinterpret_cast<ArgumentEntry>(link.fFrame->fCurrentFormula) ||
            link.fArguments[2] != nullptr)
          call += "!";
        i += 2;
        continue;
      }
      call += DescribeArgument(link, i);
    }
    fCalls.push_back(call);
    if (link.fResult) {
      BuildEmptyCV(kCV_Long, 0, *link.fResult);
      link.fResult->SetLong(link.fArgumentCount);
    }
    return true;
  }

  void ArgumentKindsError(VDBLanguageContext* context, sWORD number, const uint8_t* kinds, size_t count) override {
    fExpected.emplace_back(kinds, kinds + count);
    TestServices::ArgumentKindsError(context, number, kinds, count);
  }
};

struct Outcome {
  sWORD error = 0;
  std::string calls;              // the recorded calls, separated by " ; "
  std::vector<uint8_t> expected;  // the kinds of the last error 59
};

class CommandCalls : public InterpreterTest {
 protected:
  CommandCalls() {
    SetInterpreterServices(&fCommands);
    EXPECT_TRUE(fCommands.fCatalogue.LoadCommandPrototypesFromFile(vkit::VString(kFixture), nullptr));
    fCommands.fCatalogue.DeclarePrivateCommand(kAssert, vkit::VString("_Assert:0:e"), nullptr, 0);
    fCommands.fCatalogue.DeclarePrivateCommand(kDeclaration, vkit::VString("Declare:0:{$}"), nullptr, 0);
    // Counts its calls in the process variable "calls" and returns "x".
    fCommands.fMethods["Count"] = MakeMethod({"calls:=calls+1", "$0:=\"x\""});
    fCommands.fMethods["Nothing"] = MakeMethod({"y:=1"});
  }

  // Runs the lines as a method with one parameter ($1 = 10).
  Outcome Call(const std::vector<std::string>& lines) {
    fCommands.fCalls.clear();
    fCommands.fExpected.clear();
    auto code = vkit::AdoptRef(VQ7Tokens::Create());
    for (const auto& l : lines) code->AddLine(Line(l));
    std::vector<champvar> params(2);
    BuildEmptyCV(kCV_Undefined, 0, params[0]);
    BuildEmptyCV(kCV_Long, 0, params[1]);
    params[1].SetLong(10);
    Outcome out;
    out.error = ExecuteProjectMethod(&fContext, code.Get(), 1, params.data());
    for (auto& p : params) effcv(p);
    for (const auto& c : fCommands.fCalls) out.calls += (out.calls.empty() ? "" : " ; ") + c;
    if (!fCommands.fExpected.empty()) out.expected = fCommands.fExpected.back();
    return out;
  }

  struct Row {
    std::vector<std::string> lines;
    sWORD error;
    std::string calls;
    std::vector<uint8_t> expected = {};
  };
  void Check(const std::vector<Row>& rows) {
    for (const Row& r : rows) {
      const Outcome out = Call(r.lines);
      const std::string where = r.lines.back();
      EXPECT_EQ(out.error, r.error) << where;
      EXPECT_EQ(out.calls, r.calls) << where;
      EXPECT_EQ(out.expected, r.expected) << where;
    }
  }

  CallServices fCommands;
};

TEST_F(CommandCalls, ValuesAreCheckedAndConvertedByKind) {
  Check({
      {{"#1(5)"}, 0, "1:5/9"},
      {{"#1(5;6)"}, 0, "1:5/9|6/9"},
      // A 64-bit integer or a time reaches a number argument as a real.
      {{"#1(2.5;3000000000)"}, 0, "1:2.5/1|3000000000/1"},
      {{"#1(?3600?)"}, 0, "1:3600/1"},
      {{"#4(7)"}, 0, "4:7/1"},
      {{"#1(\"a\")"}, 59, "", {1}},
      {{"#1(5;\"x\")"}, 59, "", {1}},  // an optional argument of a wrong kind is not left out
      {{"#2"}, 0, "2:"},
      {{"#2(4)"}, 0, "2:4/9"},
      {{"#2(\"x\")"}, 59, "", {0, 1}},
      {{"#3(\"t\")"}, 0, "3:t/33"},
      {{"#18(@Nothing)"}, 59, "", {11}},
      {{"#18(0)"}, 0, "18:0/9"},
      {{"b:=1=1", "o:=#25", "c:=#26", "p:=->x", "#22(b;?10?;o;p;c;!2024-01-31!)"}, 0, "22:True/6|10/11|/38|/40|/42|/4"},
      {{"b:=1=1", "#22(b;b)"}, 59, "", {7}},
      {{"r:=#1(5;6)+1", "#1(r)"}, 0, "1:5/9|6/9 ; 1:3/9"},  // the expression goes on after the call
  });
}

TEST_F(CommandCalls, WrongCountsAreRefusedBeforeTheCommandRuns) {
  Check({
      {{"#1"}, 1, ""},
      {{"#1()"}, 1, ""},
      {{"#1(5;6;7)"}, 58, ""},  // more arguments than the prototype takes
      {{"#1(5"}, 24, ""},       // a separator expected while further nodes exist
      {{"#4(5"}, 58, ""},       // ... at the last node
      {{"#14(*)"}, 59, "", {3}},
      {{"#16(\"a\";1)"}, 59, "", {3}},
      {{"#25"}, 0, ""},
      {{"#2()"}, 0, "2:"},
  });
}

TEST_F(CommandCalls, AlternativesOptionsAndRepetitions) {
  Check({
      {{"#17"}, 0, "17:"},
      {{"#17(1)"}, 0, "17:1/9"},
      {{"#17(1;\"m\")"}, 0, "17:1/9|m/33"},
      {{"o:=#25", "#17(o)"}, 0, "17:/38"},
      {{"#17(\"x\")"}, 59, "", {0, 1, 8}},
      {{"#16(\"a\")"}, 0, "16:a/33"},
      {{"#16(\"a\";\"b\";\"c\")"}, 0, "16:a/33|b/33|c/33"},
      {{"#16(1)"}, 59, "", {3}},
      {{"#23(1;\"b\";2)"}, 0, "23:1/9|b/33|2/9"},
      {{"#29(1)"}, 0, "29:1/9"},  // a repetition that reads nothing ends
      // Error 59 lists at most 21 of the kinds tried.
      {{"#24(1)"}, 59, "", std::vector<uint8_t>(21, 6)},
  });
}

TEST_F(CommandCalls, ReferencesArePassedAsOperandTokens) {
  Check({
      {{"#5(x)"}, 0, "5:var1:x"},
      {{"#5($loc)"}, 0, "5:var0:loc"},
      {{"#5(<>g)"}, 0, "5:var2:g"},
      {{"#5(x{2})"}, 0, "5:var1:x{2}"},
      {{"#5(x+1)"}, 59, "", {14}},  // an expression is not a variable
      {{"#5($1)"}, 59, "", {14}},
      {{"#5(5)"}, 59, "", {14}},
      {{"#6(x)"}, 0, "6:var1:x"},
      {{"#6(§1.2§)"}, 0, "6:field[1]2"},
      {{"#7(§1.2§)"}, 0, "7:field[1]2"},
      {{"#7(§1.0§)"}, 59, "", {15}},
      {{"#8(§1.0§)"}, 0, "8:field[1]0"},
      {{"#8(§1.2§)"}, 59, "", {18}},
      {{"#9(§2.0§)"}, 0, "9:field[2]0"},
      {{"#9(§0.3§)"}, 59, "", {17}},
      {{"#10(§0.3§)"}, 0, "10:field[0]3"},
      {{"#11($1)"}, 0, "11:param1"},
      {{"#11(${2})"}, 0, "11:param-2"},
      {{"#11(${\"a\"})"}, 7, ""},
      {{"#11($3)"}, 59, "", {19}},  // beyond the method's parameters
      {{"#280($3)"}, 0, "280:param3"},  // a declaration may name them
      {{"#11(x)"}, 59, "", {19}},
      {{"#12($1)"}, 0, "12:param1"},
      {{"#12(x)"}, 0, "12:var1:x"},
      {{"#12(§1.2§)"}, 0, "12:field[1]2"},
      {{"#12($1+1)"}, 59, "", {21}},
      {{"#13($1)"}, 0, "13:param1"},
      {{"#13(§1.2§)"}, 59, "", {22}},
      {{"x:=1", "p:=->x", "#5(p->)"}, 0, "5:var1:x"},  // the variable a pointer names
      {{"#28(a;$b;<>c;d;e)"}, 0, "28:var1:a|var0:b|var2:c|var1:d|var1:e"},
  });
}

TEST_F(CommandCalls, OperatorSymbolsAndFieldsWithoutSeparators) {
  Check({
      {{"#14(*;\"name\")"}, 0, "14:op3|name/33"},
      {{"#14(x)"}, 0, "14:var1:x"},
      {{"#14(5)"}, 59, "", {23, 16}},
      {{"#19(a;>)"}, 0, "19:var1:a|op5"},
      {{"#19(a;<)"}, 0, "19:var1:a|op4"},
      {{"#19(a;=)"}, 59, "", {24, 25}},
      {{"#20(§1.2§=5)"}, 0, "20:field[1]2|op6|5/9"},
  });
}

TEST_F(CommandCalls, FormulasArePassedUnevaluated) {
  FormulaHandle head = Tokenize("#15(");
  const int position = GetFormulaLength(head);
  DisposeFormula(head);
  Check({
      {{"calls:=0", "#15(a+(@Count*2))", "n:=calls"}, 0, "15:formula@" + std::to_string(position)},
      {{"#15(a+(b"}, 48, ""},
  });
  EXPECT_EQ(ProcessText("n"), "0");
}

TEST_F(CommandCalls, AValueTriedAgainstAlternativesIsEvaluatedOnce) {
  Check({{{"calls:=0", "#3(@Count)", "n:=calls"}, 0, "3:x/33"}});
  EXPECT_EQ(ProcessText("n"), "1");
}

TEST_F(CommandCalls, DisabledAssertionsEvaluateNothing) {
  fContext.SetAssertEnabled(false);
  Check({{{"calls:=0", "#1129(@Count)", "n:=calls"}, 0, ""}});
  EXPECT_EQ(ProcessText("n"), "0");
  fContext.SetAssertEnabled(true);
  Check({{{"calls:=0", "#1129(@Count)", "n:=calls"}, 0, "1129:x/33"}});
  EXPECT_EQ(ProcessText("n"), "1");
}

TEST_F(CommandCalls, EntriesAreBoundedAt128) {
  auto texts = [](int n) {
    std::string line = "#16(";
    for (int i = 0; i < n; ++i) line += std::string(i ? ";" : "") + "\"t\"";
    return line + ")";
  };
  Outcome out = Call({texts(128)});
  EXPECT_EQ(out.error, 0);
  EXPECT_EQ(std::count(out.calls.begin(), out.calls.end(), '|'), 127);
  out = Call({texts(129)});
  EXPECT_EQ(out.error, 58);
  EXPECT_EQ(out.calls, "");
}

// Runs one line as a statement in a frame of the context; the calls recorded.
std::string RunLine(VDBLanguageContext* context, CallServices& services, const std::string& line) {
  services.fCalls.clear();
  IInterpreterServices* previous = SetInterpreterServices(&services);
  FormulaHandle f = Line(line);
  {
    calcblock frame(context, 0, nullptr);
    calculLink link(&frame, f);
    EXPECT_EQ(link.Execute(nullptr), 0) << line;
  }
  DisposeFormula(f);
  SetInterpreterServices(previous);
  std::string calls;
  for (const auto& c : services.fCalls) calls += (calls.empty() ? "" : " ; ") + c;
  return calls;
}

TEST(CommandCallTexts, OutsideUnicodeModeTextsKeepOrLoseTheirFixedForm) {
  auto root = vkit::AdoptRef(new VDBLanguageRoot(false));
  VDBLanguageContext context(root.Get());
  CallServices services;
  ASSERT_TRUE(services.fCatalogue.LoadCommandPrototypesFromFile(vkit::VString(kFixture), nullptr));
  // A text constant is a fixed string there: "a" keeps it, "A" makes a legacy text of it.
  EXPECT_EQ(RunLine(&context, services, "#3(\"t\")"), "3:/24");
  EXPECT_EQ(RunLine(&context, services, "#21(\"t\")"), "21:/2");
}

// Through the language context's jump table, with the interpreter's own services.
class CommandDispatch : public ::testing::Test {
 protected:
  static void Handler(runtimeq7Link* link) {
    ++sCalls;
    sArguments = link->fArgumentCount;
    const champvar* first = link->fArgumentCount > 0 ? link->GetArgumentCell(0) : nullptr;
    sFirst = first ? Format(*first) : "";
  }
  // Reads its formula argument as a command does and runs it in the caller's frame (the
  // result is the formula's value); records its text, and the texts of the arguments of
  // the list read one by one as sub-formulas.
  static void FormulaHandler(runtimeq7Link* link) {
    sFormula.clear();
    sFormulas.clear();
    bool compiled = true;
    FormulaHandle formula = ParseFormula(link, 1, &compiled);
    sCompiled = compiled;
    if (!formula) return;
    sFormula = Text(formula);
    if (link->fResult) calculLink(link->fFrame, formula).Execute(link->fResult);
    DisposeFormula(formula);
    auto tokens = reinterpret_cast<FormulaHandle>(link->fArguments[0]);
    short position = short(reinterpret_cast<uintptr_t>(link->fArguments[1]));
    for (;;) {
      FormulaHandle sub = ParseSubFormula(tokens, &position, nullptr);
      sFormulas.push_back(sub ? Text(sub) : "");
      DisposeFormula(sub);
      // A separator was read with the argument; the list's ")" is left unread.
      champoper next;
      short at = position;
      getchamp(tokens, &next, &at);
      if (next.GetKind() == parend || next.GetKind() == plusrien) break;
    }
  }
  static std::string Text(FormulaHandle formula) {
    vkit::VString text;
    CTokens2Text(formula, nullptr, false, false, false).GetText(text);
    return text.ToUTF8();
  }
  static void SetUpTestSuite() {
    VLegacyLanguage* language = VLegacyLanguage::Get();
    ASSERT_TRUE(language->LoadCommandPrototypesFromFile(vkit::VString(kFixture), nullptr));
    language->DeclareCommand(1, &Handler, kCommandThreadSafe);
    language->DeclareCommand(kFormulaCommand, &FormulaHandler, kCommandThreadSafe);
    language->BuildJumpTables();
  }
  CommandDispatch() : fRoot(vkit::AdoptRef(new VDBLanguageRoot(true))), fContext(fRoot.Get()) {
    fPrevious = SetInterpreterServices(nullptr);
    sCalls = 0;
  }
  ~CommandDispatch() override { SetInterpreterServices(fPrevious); }

  sWORD Run(const std::string& line) {
    auto code = vkit::AdoptRef(VQ7Tokens::Create());
    std::istringstream lines(line);  // lines separated by "\r"
    for (std::string l; std::getline(lines, l, '\r');) code->AddLine(Line(l));
    champvar none[1];
    BuildEmptyCV(kCV_Undefined, 0, none[0]);
    return ExecuteProjectMethod(&fContext, code.Get(), 0, none);
  }

  static inline std::string sFormula;
  static inline std::string sFirst;
  static inline std::vector<std::string> sFormulas;
  static inline bool sCompiled = false;
  static inline int sCalls = 0;
  static inline sLONG sArguments = 0;
  IInterpreterServices* fPrevious = nullptr;
  vkit::VRefPtr<VDBLanguageRoot> fRoot;
  VDBLanguageContext fContext;
};

TEST_F(CommandDispatch, NumbersOutsideTheCatalogueOrWithoutHandlerGive33WithoutCallingAnything) {
  for (const char* line : {"#0", "#-3", "#-3(5)", "#30000", "#30000(1)", "#27(1)"}) {
    EXPECT_EQ(Run(line), kErrQ7_UnknownCommand) << line;
    EXPECT_EQ(sCalls, 0) << line;
  }
  EXPECT_EQ(Run("#1(4;5)"), 0);
  EXPECT_EQ(sCalls, 1);
  EXPECT_EQ(sArguments, 2);
}

TEST_F(CommandDispatch, AFormulaArgumentIsReadAndRunInTheCallersFrame) {
  // The formula reads a local of the calling method: it runs in the caller's frame, once,
  // when the command runs it.
  EXPECT_EQ(Run("$x:=4\r$r:=#15($x*(2+1))\r#1($r)"), 0);
  EXPECT_EQ(sFirst, "12");
  EXPECT_FALSE(sCompiled);
  EXPECT_EQ(sFormula, "$x*(2+1)");
  EXPECT_EQ(sFormulas, (std::vector<std::string>{"$x*(2+1)"}));
  // Each argument of the list, read as a sub-formula, stops at its own separator; the
  // separators inside the call's parentheses belong to the call.
  EXPECT_EQ(Run("$x:=1\r$r:=#15(#1($x;2);$x+1;\"a;b\")"), 0);
  EXPECT_EQ(sFirst, "1");  // the formula called command 1 with the caller's $x
  EXPECT_EQ(sArguments, 2);
  EXPECT_EQ(sFormula, ":C1($x;2)");
  EXPECT_EQ(sFormulas, (std::vector<std::string>{":C1($x;2)", "$x+1", "\"a;b\""}));
}

TEST_F(CommandDispatch, WrongKindsRaise59WithTheExpectedKinds) {
  EXPECT_EQ(Run("#1(\"a\")"), 59);
  EXPECT_EQ(sCalls, 0);
  const vkit::VErrorContext* errors = fContext.GetCopiedErrors();
  ASSERT_NE(errors, nullptr);
  const VSyntaxErrorQ7* found = nullptr;
  for (const auto& e : errors->GetErrors())
    if (auto* s = dynamic_cast<const VSyntaxErrorQ7*>(e.Get()); s && GetErrorQ7Number(s->GetError()) == 59) found = s;
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetExpectedKinds(), (std::vector<uint8_t>{1}));
}

TEST(CommandCallCells, CellsBeyondThoseHeldInPlaceComeFromTheContextsPool) {
  FakeDatabase db;
  Process process(&db);
  CallServices services;
  ASSERT_TRUE(services.fCatalogue.LoadCommandPrototypesFromFile(vkit::VString(kFixture), nullptr));
  VDBLanguageContext_interpreted* pool = process.fContext->GetContext_interpreted();
  ASSERT_NE(pool, nullptr);
  const size_t before = pool->GetPooledCellCount();
  EXPECT_EQ(RunLine(process.fContext.Get(), services, "#23(1;2;3;4;\"five\";6;7)"),
            "23:1/9|2/9|3/9|4/9|five/33|6/9|7/9");
  // Three cells came from the pool and went back to it.
  EXPECT_EQ(pool->GetPooledCellCount(), std::max<size_t>(before, 3));
}

}  // namespace
}  // namespace q7::test
