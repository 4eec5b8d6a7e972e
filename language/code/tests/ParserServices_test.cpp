#include <gtest/gtest.h>

#include "ParserTestSupport.h"
#include "language/code/commands/TokenCommands.h"
#include "language/code/parser/PluginReferences.h"
#include "language/code/parser/SyntaxCheck.h"
#include "language/code/tokens/CTokens2Text.h"

using namespace q7;
using namespace q7test;

namespace {

class LineServices : public ParserTest {
 protected:
  CParser& Parsed(const std::u16string& line, const VDBQ7TableProxy* table = nullptr) {
    fParser.Parse(table, vkit::VString(line));
    return fParser;
  }
  std::string Message(const std::u16string& line) {
    vkit::VString message;
    bool flag = true;
    Parsed(line).CheckLineError(&message, 32767, &flag, false);
    EXPECT_FALSE(flag);
    return message.ToUTF8();
  }
  CParser fParser{false, &fSymbols, false, &fCatalogue, CLex::kObjectSyntaxOff};
};

// A line formula built from text.
FormulaHandle LineOf(CParser& parser, const std::u16string& text) {
  parser.Parse(nullptr, vkit::VString(text));
  return parser.CreateFormula();
}

}  // namespace

TEST_F(LineServices, LineMessages) {
  struct Case {
    std::u16string line;
    std::string message;
  } cases[] = {
      {u"If ([People]Age=1)", ""},
      {u"If ([People]Age=1", "There are more \"(\" than \")\"."},
      {u"a:=b)+(c", "There are more \")\" than \"(\"."},
      {u"Else:=1", "This keyword must stand alone on its line."},
      {u"Else+ //comment", ""},
      {u"Else a", ""},  // one name: a process variable
      {u"(End if", "This keyword must begin the line."},
      {u"a+Until", "This keyword must begin the line."},
      {u"a:=\u00A7\u2018\u2018 \"x\"", ""},
      {u"a:=!2024-13-01!+(1", "The line holds text that is not code."},
      {u"a{1}}", "There are more \"}\" than \"{\"."},
      {u"a{{1}", "There are more \"{\" than \"}\"."},
      {u"s[[1]]]]", "There are more \"]]\" than \"[[\"."},
      {u"s[[1", "There are more \"[[\" than \"]]\"."},
  };
  for (const Case& c : cases) EXPECT_EQ(Message(c.line), c.message) << std::string(c.line.begin(), c.line.end());
}

TEST_F(LineServices, PrototypeAtTheCaret) {
  vkit::VString message;
  bool flag = false;
  CParser& parser = Parsed(u"a:=Abs(Sum(1;");
  EXPECT_TRUE(parser.CheckLineError(&message, 13, &flag, true));
  EXPECT_TRUE(flag);
  EXPECT_EQ(message.Std(), u"Sum(proto)");
  EXPECT_FALSE(parser.CheckLineError(&message, 0, &flag, true));
  EXPECT_TRUE(message.IsEmpty());
  parser.GetCommandProto(15, message, true);
  EXPECT_EQ(message.Std(), u"(15) Abs(proto)");
}

TEST_F(LineServices, IndentationAndBlocks) {
  struct Case {
    std::u16string line;
    sLONG before, after;
    bool expands;
  } cases[] = {
      {u"End case", -2, 0, false}, {u"Case of", 0, 2, true},   {u"Else", -1, 1, true},   {u": (a=1)", -1, 1, true},
      {u"If (a)", 0, 1, true},     {u"End if", -1, 0, false},  {u"Repeat", 0, 1, true},  {u"Until (a)", -1, 0, false},
      {u"Begin SQL", 0, 1, true},  {u"End SQL", -1, 0, false}, {u"a:=1", 0, 0, false},   {u"", 0, 0, false},
  };
  for (const Case& c : cases) {
    CParser& parser = Parsed(c.line);
    EXPECT_EQ(parser.LevelChange(1), c.before) << std::string(c.line.begin(), c.line.end());
    EXPECT_EQ(parser.LevelChange(0), c.after) << std::string(c.line.begin(), c.line.end());
    EXPECT_EQ(parser.CanExpand(), c.expands) << std::string(c.line.begin(), c.line.end());
  }
  EXPECT_EQ(Parsed(u"").FirstOperKind(), plusrien);
}

TEST_F(LineServices, SwapAssignment) {
  vkit::VString out("unchanged");
  Parsed(u"a:=b+1  //note").SwapAssignment(out);
  EXPECT_EQ(out.Std(), u"b+1:=a  //note");
  out = "unchanged";
  Parsed(u"ALERT(\"x\")").SwapAssignment(out);
  EXPECT_EQ(out.Std(), u"unchanged");
  Parsed(u":=a").SwapAssignment(out);
  EXPECT_EQ(out.Std(), u"unchanged");
}

TEST_F(LineServices, TokenByPosition) {
  CParser& parser = Parsed(u"ab:=1");
  EXPECT_EQ(parser.GetTokenByPos(0, false), -1);
  EXPECT_EQ(parser.GetTokenByPos(0, true), 0);
  EXPECT_EQ(parser.GetTokenByPos(2, true), 1);
  EXPECT_EQ(parser.GetTokenByPos(3, false), 1);
  EXPECT_EQ(parser.GetTokenByPos(99, false), 2);
}

TEST_F(LineServices, LineBreaks) {
  CParser& parser = Parsed(u"a:=b+c");
  EXPECT_EQ(parser.SetLineBreaks({2, 2, 9, -1, 1, 1, 1}), 3);
  Formula f(parser.CreateFormula());
  std::vector<uint8_t> flags;
  short position = 0;
  champoper t;
  for (getchamp(f.Get(), &t, &position); t.GetKind() != plusrien; getchamp(f.Get(), &t, &position))
    flags.push_back(t.GetFlags());
  EXPECT_EQ(flags, (std::vector<uint8_t>{0, 2, 2, 0, 0}));
}

TEST_F(LineServices, Retokenise) {
  vkit::VString out;
  CParser& parser = Parsed(u"a  :=  Abs ( 1 )");
  parser.Retokenise(out, false, false);
  EXPECT_EQ(out.Std(), u"a  :=  Abs ( 1 )");
  parser.Retokenise(out, true, false);
  EXPECT_EQ(out.Std(), u"a:=Abs(1)");
  parser.Retokenise(out, true, true);
  EXPECT_EQ(out.Std(), u"a:=Abs:C15(1)");
}

TEST_F(LineServices, ValidIdentifier) {
  struct Case {
    std::u16string text;
    bool valid;
  } cases[] = {{u"my name", true},  {u"$local", true}, {u"1+", false}, {u"a(b", false}, {u"", false},
               {u" a", false},      {u":=a", false},   {u"a:b", true},  {u"a:=b", false}, {u"\u00E9t\u00E9", true}};
  for (const Case& c : cases)
    EXPECT_EQ(fParser.ValidIdentifier(c.text), c.valid) << std::string(c.text.begin(), c.text.end());
}

TEST_F(LineServices, PluginReferences) {
  uint8_t payload[8] = {};
  EXPECT_FALSE(calctoeknextname(payload, vkit::VString("12000;5")));
  EXPECT_EQ(LoadPacked<sWORD>(payload + 2), 12000);
  EXPECT_EQ(LoadPacked<sWORD>(payload + 4), 5);
  EXPECT_TRUE(calctoeknextname(payload, vkit::VString("k12000;5")));
  EXPECT_EQ(LoadPacked<sWORD>(payload + 2), 12000);
  EXPECT_FALSE(calctoeknextname(payload, vkit::VString("7")));
  EXPECT_EQ(LoadPacked<sWORD>(payload + 2), 7);
  EXPECT_EQ(LoadPacked<sWORD>(payload + 4), 0);

  // Plug-ins 10000 to 14999 are referenced by number, others by name.
  fSymbols.fPluginCommands = {{u"A", 9999, 1}, {u"B", 10000, 2}, {u"C", 14999, 3}, {u"D", 15000, 4}};
  const bool referenced[] = {false, true, true, false};
  for (vkit::sLONG n = 1; n <= 4; ++n) {
    uint8_t p[40] = {};
    calcexterntoken(&fSymbols, p, n);
    EXPECT_EQ(p[0] == 5 && p[1] == 2, referenced[n - 1]) << n;
    EXPECT_EQ(FindPluginCommandByTokenString(&fSymbols, p), n);
    vkit::VString name;
    calcexternname(&fSymbols, name, p);
    EXPECT_EQ(name.Std(), fSymbols.fPluginCommands[size_t(n) - 1].fName);
  }
  SetReferencePayload(payload, 10000, 9);
  vkit::VString name;
  calcexternname(&fSymbols, name, payload);
  EXPECT_EQ(name.Std(), u"\u201810000;9\u2018");
  EXPECT_EQ(FindPluginCommandByTokenString(&fSymbols, payload), 0);
}

TEST_F(LineServices, TokenizeCommand) {
  vkit::VString result;
  do_TokeniseLine(vkit::VString("$a:=1"), false, result);
  EXPECT_EQ(result.Std(), u"localvar assigne constante ");
  do_TokeniseLine(vkit::VString(""), false, result);
  EXPECT_TRUE(result.IsEmpty());
  do_TokeniseLine(vkit::VString("$o.a"), true, result);
  EXPECT_EQ(result.Std(), u"localvar tokenMember ");
  do_TokeniseLine(vkit::VString("$o.a"), false, result);
  EXPECT_EQ(result.Std(), u"localvar ");
}

TEST_F(LineServices, CheckOneLine) {
  CParser parser(false, &fSymbols, false, &fCatalogue, CLex::kObjectSyntaxOff);
  const VDBQ7TableProxy* people = fStructure.GetCritHandle(1);
  struct Case {
    std::u16string line;
    const VDBQ7TableProxy* table;
    sWORD code;
  } cases[] = {
      {u"a:=[People]Age+Age+$1+Abs(1)", people, 0},
      {u"[People]Kids'Toys'Label:=\"x\"", nullptr, 0},
      {u"a:=1", nullptr, 0},
  };
  for (const Case& c : cases) {
    Formula f(LineOf(parser, c.line));
    EXPECT_EQ(checkoneline(c.table, f.Get(), nullptr, 1), c.code) << std::string(c.line.begin(), c.line.end());
  }
  auto check = [&](const champoper& token) {
    VQ7FormulaBuilder builder;
    builder.Put(token);
    Formula f(builder.Create());
    return checkoneline(nullptr, f.Get(), nullptr, 1);
  };
  champoper field = Token(xcritere);
  field.Set<sWORD>(2, 1);
  field.Set<sWORD>(4, 5);
  EXPECT_EQ(check(field), kCheckBadField);  // table above the highest
  field.Set<sWORD>(4, 1);
  field.Set<sWORD>(2, 2);
  EXPECT_EQ(check(field), kCheckBadField);  // deleted field
  champoper op = Token(operation);
  op.fBytes[2] = 24;
  EXPECT_EQ(check(op), kCheckOK);
  op.fBytes[2] = 25;
  EXPECT_EQ(check(op), kCheckBadOperator);
  champoper command = Token(fonction);
  command.Set<sWORD>(2, 1101);
  EXPECT_EQ(check(command), kCheckBadCommand);
  champoper parameter = Token(parametre);
  parameter.Set<sWORD>(2, -2);
  EXPECT_EQ(check(parameter), kCheckBadParameter);

  // Kinds and subtypes the builder refuses, written by hand.
  Formula raw(CreateFormula());
  uint8_t* bytes = GetFormulaBytes(raw.Get()) + kFormulaHeaderSize;
  bytes[0] = 60;
  SetFormulaLength(raw.Get(), 2);
  EXPECT_EQ(checkoneline(nullptr, raw.Get(), nullptr, 1), kCheckBadKind);
  bytes[0] = constante;
  bytes[2] = kCV_Boolean;
  SetFormulaLength(raw.Get(), 8);
  EXPECT_EQ(checkoneline(nullptr, raw.Get(), nullptr, 1), kCheckBadConstant);
}

TEST_F(LineServices, CheckRecordsAmbiguousNames) {
  CParser parser(false, &fSymbols, false, &fCatalogue, CLex::kObjectSyntaxOff);
  VariableLineMap names;
  Formula line1(LineOf(parser, u"$o.a:=v.b+<>w.c+plain"));
  Formula line2(LineOf(parser, u"v.b:=0"));
  EXPECT_EQ(checkoneline(nullptr, line1.Get(), &names, 1), 0);
  EXPECT_EQ(checkoneline(nullptr, line2.Get(), &names, 2), 0);
  EXPECT_EQ(names, (VariableLineMap{{vkit::VString("$o.a"), 1}, {vkit::VString("v.b"), 1}, {vkit::VString("<>w.c"), 1}}));
}

TEST_F(LineServices, FirstArgumentOfFirstCall) {
  CParser parser(false, &fSymbols, false, &fCatalogue, CLex::kObjectSyntaxOff);
  struct Case {
    std::u16string line;
    std::u16string argument;  // empty: none
  } cases[] = {
      {u"a:=Abs(Sum(1;2)+3;4)", u"Sum(1;2)+3"},
      {u"ALERT(\"x\")", u"\"x\""},
      {u"ALERT()", u""},
      {u"a:=1", u""},
      {u"Abs((1+2)", u"(1+2)"},
  };
  for (const Case& c : cases) {
    Formula f(LineOf(parser, c.line));
    Formula argument(ExtractFirstFunctionCallParameterFormula(f.Get(), 0));
    if (c.argument.empty()) {
      EXPECT_EQ(argument.Get(), nullptr);
      continue;
    }
    ASSERT_NE(argument.Get(), nullptr);
    CTokens2Text writer(argument.Get(), nullptr, false, false, false);
    vkit::VString text;
    writer.GetText(text);
    EXPECT_EQ(text.Std(), c.argument);
  }
}
