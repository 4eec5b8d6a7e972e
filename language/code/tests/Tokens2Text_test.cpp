#include <gtest/gtest.h>

#include <functional>

#include "CodeTestSupport.h"
#include "language/code/tokens/CTokens2Text.h"
#include "language/code/tokens/VQ7Tokens.h"

using namespace q7;
using namespace q7test;

namespace {

class Tokens2TextTest : public ::testing::Test {
 protected:
  Tokens2TextTest() : fInstallCatalogue(&fCatalogue), fInstallStructure(&fStructure), fInstallSymbols(&fSymbols) {
    fCatalogue.fCommands = {{1, u"Sum"}, {15, u"Abs"}, {948, u"Begin SQL"}, {949, u"End SQL"}};
    fCatalogue.fKeywords = {{si, u"If"}, {finsi, u"End if"}, {tantque, u"While"}, {jusqua, u"Until"}};
    fStructure.fTables[1] = {u"People", {u"Name", u"", u"Age"}};
    fStructure.fTables[3] = {u"Invoices", {u"No", u"Date", u"Total", u"Paid", u"Amount"}};
  }

  // The text of a line built by the function.
  std::u16string Text(const std::function<void(VQ7FormulaBuilder&)>& build, const VDBQ7TableProxy* table = nullptr,
                      bool qualified = false, bool continuation = false) {
    VQ7FormulaBuilder builder;
    build(builder);
    Formula f(builder.Create());
    CTokens2Text writer(f.Get(), table, false, qualified, continuation);
    vkit::VString text;
    writer.GetText(text);
    return text.Std();
  }
  std::u16string TokenText(const champoper& token, bool qualified = false) {
    return Text([&](VQ7FormulaBuilder& b) { b.Put(token); }, nullptr, qualified);
  }
  const VDBQ7TableProxy* Table(sLONG n) { return fStructure.GetCritHandle(n); }

  FakeCatalogue fCatalogue;
  FakeStructure fStructure;
  FakeSymbols fSymbols;
  StCatalogue fInstallCatalogue;
  StStructure fInstallStructure;
  StSymbols fInstallSymbols;
};

champoper TimeToken(sLONG seconds) {
  champoper t = ConstantToken(kCV_Time);
  t.Set(4, seconds);
  return t;
}
champoper DateToken(sWORD day, sWORD month, sWORD year) {
  champoper t = ConstantToken(kCV_Date);
  t.Set(4, day), t.Set(6, month), t.Set(8, year);
  return t;
}
champoper LongToken(sLONG value, uint8_t format = 0) {
  champoper t = ConstantToken(kCV_Long);
  t.fBytes[3] = format;
  t.Set(4, value);
  return t;
}
champoper FieldToken(sWORD table, sWORD field) {
  champoper t = Token(xcritere);
  t.Set(2, field), t.Set(4, table);
  return t;
}

}  // namespace

TEST_F(Tokens2TextTest, SymbolsOperatorsAndNames) {
  EXPECT_EQ(Text([](VQ7FormulaBuilder& b) {
              b.Put(StringToken(variab, "a"));
              b.PutKeyword(assigne);
              b.Put(StringToken(variab, "b"));
              b.PutOperation(kOpPlus);
              b.PutConstant(1.0);
            }),
            u"a:=b+1");
  EXPECT_EQ(Text([](VQ7FormulaBuilder& b) {
              b.Put(StringToken(variab, "a"));
              b.PutOperation(kOpAnd);
              b.Put(StringToken(variab, "b"));
            }),
            u"a & b");
  EXPECT_EQ(Text([](VQ7FormulaBuilder& b) {
              b.Put(StringToken(localvar, "i"));
              b.PutOperation(kOpLessEqual);
              b.PutParameter(1);
              b.PutOperation(kOpShiftLeft);
              b.PutParameter(-1);
              b.PutOperation(kOpPlusMinus);
              b.Put(StringToken(globglobvar, "g"));
              b.PutKeyword(spec1);
            }),
            u"$i<=$1 << $\u00B1<>g\u00A7");
  EXPECT_EQ(Text([](VQ7FormulaBuilder& b) {
              b.Put(StringToken(xproc, "Compute"));
              b.PutKeyword(pareng);
              b.Put(StringToken(variab, "arr"));
              b.PutKeyword(leftbracket);
              b.PutConstant(2.0);
              b.PutKeyword(rightbracket);
              b.PutKeyword(virgule);
              b.Put(StringToken(variab, "t"));
              b.PutKeyword(leftstring);
              b.PutConstant(1.0);
              b.PutKeyword(rightstring);
              b.PutKeyword(parend);
            }),
            u"Compute (arr{2};t[[1]])");
  EXPECT_EQ(Text([](VQ7FormulaBuilder& b) {
              b.Put(StringToken(variab, "o"));
              b.PutMember(vkit::VString("items"));
              b.PutKeyword(tokenLeftSubscript);
              b.PutConstant(0.0);
              b.PutKeyword(tokenRightSubscript);
              b.PutKeyword(pointeur);
              b.PutMember(vkit::VString("name"));
            }),
            u"o.items[0]->name");
  champoper badOperator = Token(operation);
  badOperator.fBytes[2] = 25;
  EXPECT_EQ(TokenText(badOperator), u"");
}

TEST_F(Tokens2TextTest, CommandsAndKeywordsFromTheCatalogue) {
  EXPECT_EQ(Text([](VQ7FormulaBuilder& b) { b.PutCommand(300); }), u":C300");
  EXPECT_EQ(Text([](VQ7FormulaBuilder& b) { b.PutCommand(15); }), u"Abs");
  EXPECT_EQ(Text([](VQ7FormulaBuilder& b) { b.PutCommand(15); }, nullptr, true), u"Abs:C15");
  EXPECT_EQ(Text([](VQ7FormulaBuilder& b) { b.PutCommand(0); }), u"");
  EXPECT_EQ(Text([](VQ7FormulaBuilder& b) {
              b.PutKeyword(si);
              b.PutKeyword(pareng);
              b.Put(StringToken(variab, "x"));
              b.PutKeyword(parend);
            }),
            u"If (x)");
  EXPECT_EQ(Text([](VQ7FormulaBuilder& b) {
              b.PutKeyword(parend);
              b.PutKeyword(jusqua);
            }),
            u") Until ");
  EXPECT_EQ(Text([](VQ7FormulaBuilder& b) {
              b.PutKeyword(beginSQL);
              b.Put(StringToken(codeSQL, "SELECT * FROM t", 4));
              b.PutKeyword(endSQL);
            }),
            u"Begin SQLSELECT * FROM tEnd SQL");
  EXPECT_EQ(Text([](VQ7FormulaBuilder& b) { b.Put(StringToken(errchar, "@#", 4)); }), u"@#");
}

TEST_F(Tokens2TextTest, ConstantsWithTheInternationalCatalogue) {
  EXPECT_EQ(TokenText(TimeToken(3725)), u"?01:02:05?");
  EXPECT_EQ(TokenText(TimeToken(-3725)), u"?-01:02:05?");
  EXPECT_EQ(TokenText(TimeToken(36000 * 3 + 59)), u"?30:00:59?");
  EXPECT_EQ(TokenText(DateToken(5, 1, 2024)), u"!2024-01-05!");
  EXPECT_EQ(TokenText(DateToken(0, 0, 0)), u"!00-00-00!");
  EXPECT_EQ(TokenText(LongToken(-42)), u"-42");
  EXPECT_EQ(TokenText(LongToken(0x1F, 1)), u"0x1F");
  EXPECT_EQ(TokenText(LongToken(-1, 1)), u"0xFFFFFFFF");
  champoper long8 = ConstantToken(kCV_Long8);
  long8.Set<sLONG8>(4, -9000000000LL);
  EXPECT_EQ(TokenText(long8), u"-9000000000");
  EXPECT_EQ(Text([](VQ7FormulaBuilder& b) { b.PutConstant(1.5); }), u"1.5");
  EXPECT_EQ(Text([](VQ7FormulaBuilder& b) { b.PutConstant(-0.25); }), u"-0.25");
  EXPECT_EQ(Text([](VQ7FormulaBuilder& b) { b.PutConstant(1e20); }), u"1e+20");
  EXPECT_EQ(TokenText(ConstantToken(kCV_Boolean)), u"");
}

TEST_F(Tokens2TextTest, TextConstantsAreEscaped) {
  struct Case {
    const char16_t* text;
    const char16_t* literal;
  };
  const Case cases[] = {
      {u"\t\"", u"\"\\t\\\"\""},
      {u"a\\b", u"\"a\\\\b\""},
      {u"line\r\nnext", u"\"line\\r\\nnext\""},
      {u"\x01\x1F", u"\"\\x01\\x1f\""},
      {u"caf\u00E9 \u2603", u"\"caf\u00E9 \u2603\""},
      {u"", u"\"\""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Text([&](VQ7FormulaBuilder& b) { b.PutConstant(vkit::VString(c.text)); }), c.literal);
  // A long text of escapes is written whole, so that it reads back unchanged.
  const std::u16string text = Text([](VQ7FormulaBuilder& b) { b.PutConstant(vkit::VString(std::string(255, '\t'))); });
  EXPECT_EQ(text.size(), 512u);  // the quotes and 255 escapes
  EXPECT_EQ(text.back(), u'"');
}

TEST_F(Tokens2TextTest, Fields) {
  const VDBQ7TableProxy* invoices = Table(3);
  EXPECT_EQ(Text([](VQ7FormulaBuilder& b) { b.PutField(0, 5); }, invoices), u"Amount");
  EXPECT_EQ(Text([](VQ7FormulaBuilder& b) { b.PutField(3, 5); }, invoices), u"[Invoices]Amount");
  EXPECT_EQ(Text([](VQ7FormulaBuilder& b) { b.PutField(3, 5); }, invoices, true), u"[Invoices:3]Amount:5");
  EXPECT_EQ(Text([](VQ7FormulaBuilder& b) { b.PutField(1, 3); }, invoices), u"[People]Age");
  // A deleted field or one past the count names its table; an unknown table nothing.
  EXPECT_EQ(Text([](VQ7FormulaBuilder& b) { b.PutField(1, 2); }), u"[People]");
  EXPECT_EQ(Text([](VQ7FormulaBuilder& b) { b.PutField(1, 9); }, nullptr, true), u"[People:1]:9");
  EXPECT_EQ(Text([](VQ7FormulaBuilder& b) { b.PutField(2, 1); }), u"");
  EXPECT_EQ(Text([](VQ7FormulaBuilder& b) { b.PutField(7, 1); }), u"");
  EXPECT_EQ(Text([](VQ7FormulaBuilder& b) { b.PutField(-1, 1); }), u"");
  EXPECT_EQ(Text([](VQ7FormulaBuilder& b) { b.PutField(0, 1); }), u"");  // no default table

  VQ7FormulaBuilder builder;
  builder.PutField(3, 2);
  Formula f(builder.Create());
  CTokens2Text writer(f.Get(), nullptr, false, false, false);
  writer.SetVirtualStructMode(true);
  vkit::VString text;
  writer.GetText(text);
  EXPECT_EQ(text.Std(), u"[V_Invoices]Date");
}

TEST_F(Tokens2TextTest, Comments) {
  EXPECT_EQ(Text([](VQ7FormulaBuilder& b) { b.PutComment(vkit::VString("note")); }), u"  //note");
  EXPECT_EQ(Text([](VQ7FormulaBuilder& b) { b.PutComment(vkit::VString("/x")); }), u"  // /x");
  EXPECT_EQ(Text([](VQ7FormulaBuilder& b) { b.PutComment(vkit::VString("end\\")); }), u"  //end\\ ");
  EXPECT_EQ(Text([](VQ7FormulaBuilder& b) { b.PutComment(vkit::VString("/x\\")); }, nullptr, false, true),
            u"  ///x\\");
  // Two pieces of one long comment take one prefix.
  EXPECT_EQ(Text([](VQ7FormulaBuilder& b) {
              b.PutComment(vkit::VString("first "));
              b.PutComment(vkit::VString("second"));
            }),
            u"  //first second");
  const std::u16string full = Text([](VQ7FormulaBuilder& b) { b.PutComment(vkit::VString(std::string(254, 'a') + "\\")); });
  EXPECT_EQ(full, u"  //" + std::u16string(254, u'a') + u" ");
}

TEST_F(Tokens2TextTest, ReferencesAndTheQualifiedForm) {
  EXPECT_EQ(TokenText(ReferenceToken(externq7, 1, 2)), u"PLUG CALL ");
  EXPECT_EQ(TokenText(ReferenceToken(externq7, 1, 2), true), u"PLUG CALL:P1:2 ");
  EXPECT_EQ(TokenText(ReferenceToken(externq7, 8, 9), true), u":P8:9 ");
  EXPECT_EQ(TokenText(StringToken(externq7, "OLD CALL"), true), u"OLD CALL ");
  EXPECT_EQ(TokenText(ReferenceToken(xconstant, 3, 4)), u"Is longint");
  EXPECT_EQ(TokenText(ReferenceToken(xconstant, 3, 4), true), u"Is longint:K3:4");
  EXPECT_EQ(TokenText(StringToken(xconstant, "Pi")), u"Pi");
}

TEST_F(Tokens2TextTest, ContinuedLinesAndMethodText) {
  VQ7FormulaBuilder builder;
  builder.Put(StringToken(variab, "a"));
  builder.PutKeyword(assigne);
  champoper b = StringToken(variab, "b");
  b.SetFlags(kTokenFlagContinued);
  builder.Put(b);
  builder.PutOperation(kOpPlus);
  builder.PutConstant(1.0);
  Formula line(builder.Create());

  auto write = [&](bool continuation, const char16_t* prefix) {
    CTokens2Text writer(line.Get(), nullptr, false, false, continuation);
    writer.SetPrefix(vkit::VString(prefix));
    vkit::VString text;
    writer.GetText(text);
    return text.Std();
  };
  EXPECT_EQ(write(true, u""), u"a:=b\\\r+1");
  EXPECT_EQ(write(false, u""), u"a:=b+1");
  EXPECT_EQ(write(true, u"\t"), u"\ta:=b\\\r\t\t+1");

  // A method of three lines: the second continued.
  VQ7Tokens* code = VQ7Tokens::Create();
  builder.Clear();
  builder.PutKeyword(si);
  code->AddLine(builder.Create());
  code->AddLine(DuplicateFormula(line.Get()));
  builder.Clear();
  builder.PutKeyword(finsi);
  code->AddLine(builder.Create());
  vkit::VString text;
  code->GetText(nullptr, text);
  EXPECT_EQ(text.Std(), u"If \ra:=b\\\r+1\rEnd if ");
  code->Release();
}

TEST_F(Tokens2TextTest, Styles) {
  const champoper command = [] {
    champoper t = Token(fonction);
    t.Set<sWORD>(2, 1482);
    return t;
  }();
  const champoper member = StringToken(tokenMember, "Invoices");
  const champoper open = Token(pareng);
  struct Case {
    champoper token;
    const champoper* next;
    const champoper* previous;
    int style;
  };
  const Case cases[] = {
      {command, nullptr, nullptr, 5}, {Token(beginSQL), nullptr, nullptr, 5}, {FieldToken(0, 9), nullptr, nullptr, 1},
      {FieldToken(3, 1), nullptr, nullptr, 1}, {FieldToken(1, 2), nullptr, nullptr, 2},
      {FieldToken(7, 1), nullptr, nullptr, 2}, {StringToken(variab, "v"), nullptr, nullptr, 3},
      {StringToken(xproc, "M"), nullptr, nullptr, 4}, {Token(si), nullptr, nullptr, 6},
      {Token(jusqua), nullptr, nullptr, 6}, {StringToken(externq7, "P"), nullptr, nullptr, 7},
      {StringToken(errchar, "?", 4), nullptr, nullptr, 8}, {StringToken(comment, "c", 4), nullptr, nullptr, 9},
      {StringToken(localvar, "l"), nullptr, nullptr, 10}, {Token(parametre), nullptr, nullptr, 11},
      {StringToken(globglobvar, "g"), nullptr, nullptr, 12}, {StringToken(xconstant, "k"), nullptr, nullptr, 13},
      {StringToken(codeSQL, "s", 4), nullptr, nullptr, 14}, {member, nullptr, nullptr, 15},
      {member, &open, nullptr, 16}, {member, nullptr, &command, 2},
      {StringToken(tokenMember, "Other"), nullptr, &command, 15}, {Token(assigne), nullptr, nullptr, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CTokens2Text::Oper2Style(c.token, c.next, c.previous), c.style) << int(c.token.GetKind());
}

TEST_F(Tokens2TextTest, LocalizedCatalogueUsesTheSystemFormats) {
  fCatalogue.fInternational = false;
  const std::u16string date = TokenText(DateToken(5, 1, 2024));
  EXPECT_EQ(date.front(), u'!');
  EXPECT_EQ(date.back(), u'!');
  EXPECT_NE(date.find(u"2024"), std::u16string::npos);
  EXPECT_EQ(TokenText(TimeToken(3725)), u"?01:02:05?");
}
