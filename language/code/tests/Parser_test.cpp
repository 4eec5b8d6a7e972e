#include <gtest/gtest.h>

#include "ParserTestSupport.h"
#include "language/code/parser/ACommandEnabler.h"
#include "language/code/parser/CSQLParser.h"
#include "database/VQ7Database.h"

using namespace q7;
using namespace q7test;

namespace {

constexpr auto kOff = CLex::kObjectSyntaxOff;
constexpr auto kOn = CLex::kObjectSyntaxOn;

class LineParser : public ParserTest {};

}  // namespace

TEST_F(LineParser, StatementForms) {
  struct Case {
    std::u16string line;
    CLex::OverrideObjectSyntax mode;
    std::string kinds;
  } cases[] = {
      {u"a:=b+1", kOff, "variab assigne variab operation constante "},
      {u"$a:=1", kOff, "localvar assigne constante "},
      {u"<>ip:=$1*$2", kOff, "globglobvar assigne parametre operation parametre "},
      {u"ALERT(\"hi\")", kOff, "fonction pareng constante parend "},
      {u"d:=Current date", kOff, "variab assigne fonction "},
      {u"ALERT (String(1))", kOff, "fonction pareng fonction pareng constante parend parend "},
      {u"If (a=1)", kOff, "si pareng variab operation constante parend "},
      {u"Else", kOff, "sinon "},
      {u"End if", kOff, "finsi "},
      {u"Case of", kOff, "caseof "},
      {u": (a#2)", kOff, "deuxpoint pareng variab operation constante parend "},
      {u"For ($i;1;10)", kOff, "pour pareng localvar virgule constante virgule constante parend "},
      {u"Until (a>=3) & (b<=4) | (c#d)", kOff,
       "jusqua pareng variab operation constante parend operation pareng variab operation constante parend "
       "operation pareng variab operation variab parend "},
      {u"a{2}:=b{$i}", kOff, "variab leftbracket constante rightbracket assigne variab leftbracket localvar rightbracket "},
      {u"c:=s[[2]]", kOff, "variab assigne variab leftstring constante rightstring "},
      {u"[People]Name:=Name", kOff, "xcritere assigne variab "},
      {u"p:=->[People]Age", kOff, "variab assigne pointeur xcritere "},
      {u"p->:=3", kOff, "variab pointeur assigne constante "},
      {u"MyMethod(1;\"x\")", kOff, "xproc pareng constante virgule constante parend "},
      {u"PLUG DO(1)", kOff, "externq7 pareng constante parend "},
      {u"a:=1  // comment", kOff, "variab assigne constante comment "},
      {u"`old comment", kOff, "comment "},
      {u"a:=!2024-01-05!+?12:30:15?", kOff, "variab assigne constante operation constante "},
      {u"a:=0x1F ?+ 3", kOff, "variab assigne constante operation constante "},
      {u"a:=b%2 \\ 3 ^| 4 >> 1 << 2 ?? 5 ~ 6 *+ 7 */ 8 \u00B1 9", kOff,
       "variab assigne variab operation constante operation constante operation constante operation constante "
       "operation constante operation constante operation constante operation constante operation constante "
       "operation constante "},
      {u"\u00A7", kOff, "spec1 "},
      {u"Begin SQL", kOff, "beginSQL "},
      {u"  end sql", kOff, "endSQL "},
      {u"Begin SQLx", kOff, "variab "},  // a keyword is read only alone
      {u"$o.name[1]:=2", kOn, "localvar tokenMember tokenLeftSubscript constante tokenRightSubscript assigne constante "},
      {u"$o.f().g:=$p->h", kOn, "localvar tokenMember pareng parend tokenMember assigne localvar pointeur tokenMember "},
      {u"$c[2][3]:=1", kOn, "localvar tokenLeftSubscript constante tokenRightSubscript tokenLeftSubscript constante "
                            "tokenRightSubscript assigne constante "},
      {u"$o.s[[1]]:=\"x\"", kOn, "localvar tokenMember leftstring constante rightstring assigne constante "},
      {u"$o.name", kOff, "localvar "},
      {u"$o." + std::u16string(300, u'm') + u":=1", kOn, "localvar errchar errchar assigne constante "},
      {u"x:=1.5e+3", kOff, "variab assigne constante "},
      {u"x:=\v!2024-01-05!", kOff, "variab assigne constante "},  // white space before a literal
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Kinds(c.line, c.mode), c.kinds) << std::string(c.line.begin(), c.line.end());
    EXPECT_EQ(fStatus, 0) << std::string(c.line.begin(), c.line.end());
  }
}

TEST_F(LineParser, NormalisedTextAndSpans) {
  CParser parser(false, &fSymbols, false, &fCatalogue, kOff);
  parser.Parse(nullptr, vkit::VString(u"a :=\tb+1"));
  EXPECT_EQ(parser.GetNormalizedText().Std(), u"a := b+1");
  ASSERT_EQ(parser.CountTokens(), 5);
  // The name keeps its space until trimmed; the span covers the source slice.
  const CToken* a = parser.GetTokenByID(0);
  EXPECT_EQ(a->fStart, 0);
  EXPECT_EQ(a->fEnd, 2);
  EXPECT_EQ(a->fTrimmedEnd, 1);
  EXPECT_EQ(StringAt(a->fToken, 2), "a");
  const CToken* b = parser.GetTokenByID(2);
  EXPECT_EQ(b->fStart, 5);
  EXPECT_EQ(b->fEnd, 6);
  EXPECT_EQ(parser.GetTokenByID(5), nullptr);
  EXPECT_EQ(parser.GetTokenByID(-1), nullptr);
  champoper one = parser.GetTokenByID(4)->fToken;
  EXPECT_EQ(one.GetSubtype(), kCV_Real);
  EXPECT_EQ(one.Get<double>(4), 1.0);
}

TEST_F(LineParser, Parameters) {
  champoper t = First(u"${1}");
  EXPECT_EQ(t.GetKind(), parametre);
  EXPECT_EQ(t.Get<sWORD>(2), -1);
  t = First(u"$3");
  EXPECT_EQ(t.GetKind(), parametre);
  EXPECT_EQ(t.Get<sWORD>(2), 3);
  t = First(u"$");
  EXPECT_EQ(t.GetKind(), parametre);
  EXPECT_EQ(t.Get<sWORD>(2), 0);
  t = First(u"$32767");
  EXPECT_EQ(t.Get<sWORD>(2), 32767);
  t = First(u"$32768");
  EXPECT_EQ(t.GetKind(), errchar);
  EXPECT_EQ(StringAt(t, 4), "$32768");
  t = First(u"$abc");
  EXPECT_EQ(t.GetKind(), localvar);
  EXPECT_EQ(StringAt(t, 2), "abc");
}

TEST_F(LineParser, NameLengthLimits) {
  const std::u16string forty(40, u'x');
  champoper t = First(u"$" + forty);
  EXPECT_EQ(t.GetKind(), localvar);
  EXPECT_EQ(StringAt(t, 2), std::string(31, 'x'));
  t = First(u"<>" + forty);
  EXPECT_EQ(StringAt(t, 2), std::string(31, 'x'));

  t = First(std::u16string(31, u'v'));
  EXPECT_EQ(t.GetKind(), variab);
  EXPECT_EQ(fStatus, 0);
  t = First(std::u16string(33, u'v'));
  EXPECT_EQ(t.GetKind(), errchar);
  EXPECT_EQ(fStatus, kParseNameRejected);
  // Text that cannot be read is kept whole, in pieces cut on character boundaries.
  EXPECT_EQ(Kinds(std::u16string(300, u'v')), "errchar errchar ");
  EXPECT_EQ(fStatus, kParseNameRejected);
  t = First(std::u16string(300, u'\u00E9'));
  EXPECT_EQ(t.GetKind(), errchar);
  EXPECT_EQ(StringAt(t, 4).size(), 250u);
}

TEST_F(LineParser, FieldReferences) {
  const VDBQ7TableProxy* people = fStructure.GetCritHandle(1);
  struct Case {
    std::u16string name;
    const VDBQ7TableProxy* table;
    sWORD tableNo, field;
  } cases[] = {
      {u"[People]Age", nullptr, 1, 3},
      {u"[people]age", nullptr, 1, 3},
      {u"[Whatever:2]Nothing:3", nullptr, 2, 3},  // numbers win over names
      {u"[Invoices]", nullptr, 2, 0},
      {u"Age", people, 0, 3},
      {u"[Invoices]Total", people, 2, 3},
  };
  for (const Case& c : cases) {
    CParser parser(false, &fSymbols, false, &fCatalogue, kOff);
    EXPECT_EQ(parser.Parse(c.table, c.name), 0);
    ASSERT_EQ(parser.CountTokens(), 1);
    const champoper& t = parser.GetTokenByID(0)->fToken;
    EXPECT_EQ(t.GetKind(), xcritere) << std::string(c.name.begin(), c.name.end());
    EXPECT_EQ(t.Get<sWORD>(4), c.tableNo);
    EXPECT_EQ(t.Get<sWORD>(2), c.field);
  }
  CParser qualified(false, &fSymbols, false, &fCatalogue, kOff);
  qualified.ForceFullyQualified();
  qualified.Parse(people, vkit::VString(u"Age"));
  EXPECT_EQ(qualified.GetTokenByID(0)->fToken.Get<sWORD>(4), 1);

  // A letter before the bracket: one name, a malformed reference.
  EXPECT_EQ(Kinds(u"a[People]Name"), "errchar ");
  EXPECT_EQ(fStatus, kParseBadFieldReference);
  EXPECT_EQ(Kinds(u"[Nope]Name"), "errchar ");
  EXPECT_EQ(fStatus, 0);
}

TEST_F(LineParser, SubtablePaths) {
  champoper t = First(u"[People]Kids'Toys'Label");
  ASSERT_EQ(t.GetKind(), xcritere);
  EXPECT_EQ(t.Get<sWORD>(2), 4);
  EXPECT_EQ(t.Get<sWORD>(4), 1);
  EXPECT_EQ(t.Get<sWORD>(6), 2);
  EXPECT_EQ(t.Get<sWORD>(8), 2);
  EXPECT_EQ(t.Get<sWORD>(10), 1);
  EXPECT_EQ(GetTokenSize(&t), 12);
  // The last field may not be a subtable; a path through a plain field fails.
  EXPECT_EQ(First(u"[People]Kids'Toys").GetKind(), errchar);
  EXPECT_EQ(First(u"[People]Age'Label").GetKind(), errchar);
}

TEST_F(LineParser, QualifiedForms) {
  champoper t = First(u"Anything:C15");
  EXPECT_EQ(t.GetKind(), fonction);
  EXPECT_EQ(t.Get<sWORD>(2), 15);
  EXPECT_EQ(First(u"abc:C0").GetKind(), variab);
  EXPECT_EQ(First(u"abc:C").GetKind(), variab);
  EXPECT_EQ(First(u"abc:C99999").GetKind(), variab);
  t = First(u"x:P12:3");
  ASSERT_EQ(t.GetKind(), externq7);
  EXPECT_TRUE(t.IsReferenceForm());
  EXPECT_EQ(t.Get<sWORD>(4), 12);
  EXPECT_EQ(t.Get<sWORD>(6), 3);
  t = First(u"Is longint:K3:4");
  ASSERT_EQ(t.GetKind(), xconstant);
  EXPECT_EQ(t.Get<sWORD>(4), 3);
  EXPECT_EQ(t.Get<sWORD>(6), 4);
}

TEST_F(LineParser, MethodsAndPlugins) {
  champoper t = First(u"mymethod");
  EXPECT_EQ(t.GetKind(), xproc);
  EXPECT_EQ(StringAt(t, 2), "MyMethod");  // as the method list spells it
  EXPECT_EQ(First(u"Hidden").GetKind(), variab);
  CParser invisible(true, &fSymbols, false, &fCatalogue, kOff);
  invisible.Parse(nullptr, vkit::VString(u"Hidden"));
  EXPECT_EQ(invisible.GetTokenByID(0)->fToken.GetKind(), xproc);
  CParser web(false, &fSymbols, false, &fCatalogue, kOff);
  web.SetWebMethodsOnly(true);
  web.Parse(nullptr, vkit::VString(u"MyMethod+WebOne"));
  EXPECT_EQ(KindsOf(web), "variab operation xproc ");

  t = First(u"PLUG DO");
  EXPECT_EQ(t.GetKind(), externq7);
  EXPECT_EQ(StringAt(t, 2), "PLUG DO");
  t = First(u"PLUG REF");
  EXPECT_TRUE(t.IsReferenceForm());
  EXPECT_EQ(t.Get<sWORD>(4), 12000);
  EXPECT_EQ(t.Get<sWORD>(6), 5);
  t = First(u"\u201812000;5\u2019+\u2018k3;4\u2018");
  EXPECT_EQ(t.GetKind(), externq7);
  EXPECT_EQ(Kinds(u"\u201812000;5\u2018+\u2018k3;4\u2018"), "externq7 operation xconstant ");
}

TEST_F(LineParser, EnablerFiltersCommandsAndMethods) {
  struct StApplication {
    struct Database : VQ7Database {
      void GetName(vkit::VString&, bool) const override {}
      bool LocalizeStrSharpCode(vkit::sWORD, vkit::sWORD, vkit::VString&) const override { return false; }
      void ReloadParam() override {}
    } fDatabase;
    StApplication() { SetApplicationDatabase(&fDatabase); }
    ~StApplication() { SetApplicationDatabase(nullptr); }
  } application;
  ACommandEnabler enabler;
  enabler.SetAllowedMethods({vkit::VString("My@")});
  CParser parser(false, &fSymbols, false, &fCatalogue, kOff);
  EXPECT_EQ(parser.Parse(nullptr, vkit::VString(u"Abs(1)+ALERT+MyMethod+PLUG DO"), &enabler), 0);
  EXPECT_EQ(KindsOf(parser), "fonction pareng constante parend operation errchar operation xproc operation errchar ");
  enabler.SetAllowedMethods({vkit::VString("Other")});
  EXPECT_EQ(parser.Parse(nullptr, vkit::VString(u"MyMethod"), &enabler), kParseNameRejected);
  std::vector<vkit::VString> allowed;
  enabler.SetAllowedMethods({vkit::VString("b@"), vkit::VString("a"), vkit::VString("c")});
  enabler.GetAllowedMethods(allowed);
  ASSERT_EQ(allowed.size(), 3u);
  EXPECT_EQ(allowed[0].Std(), u"a");
  EXPECT_EQ(allowed[2].Std(), u"b@");
  ACommandEnabler::UpdateFromSettings(true, false);
  EXPECT_TRUE(enabler.IsCmdEnabled(41));
  ACommandEnabler::UpdateFromSettings(false, true);
  EXPECT_FALSE(enabler.IsCmdEnabled(41));
  ACommandEnabler::SetPrivilegedUserCheck([] { return true; });
  EXPECT_TRUE(enabler.IsCmdEnabled(41));
  ACommandEnabler::SetPrivilegedUserCheck(nullptr);
  ACommandEnabler::UpdateFromSettings(false, false);
  EXPECT_EQ(ACommandEnabler::GetBuiltInCommands().size(), 69u);
}

TEST_F(LineParser, LongTextConstantsAreSplit) {
  CParser parser(false, &fSymbols, false, &fCatalogue, kOff);
  const std::u16string text(600, u'a');
  parser.Parse(nullptr, vkit::VString(u"\"" + text + u"\""));
  EXPECT_EQ(KindsOf(parser), "constante operation constante operation constante ");
  EXPECT_EQ(StringAt(parser.GetTokenByID(0)->fToken, 4).size(), 251u);
  EXPECT_EQ(StringAt(parser.GetTokenByID(4)->fToken, 4).size(), 98u);
  // Only the first piece carries the source slice.
  EXPECT_EQ(parser.GetTokenByID(0)->fEnd, 602);
  EXPECT_EQ(parser.GetTokenByID(2)->fStart, parser.GetTokenByID(2)->fEnd);
  // Pieces are cut on character boundaries.
  parser.Parse(nullptr, vkit::VString(u"\"" + std::u16string(200, u'\u20AC') + u"\""));
  EXPECT_EQ(StringAt(parser.GetTokenByID(0)->fToken, 4).size(), 249u);
  parser.Parse(nullptr, vkit::VString(u"\"\""));
  EXPECT_EQ(KindsOf(parser), "constante ");
}

TEST_F(LineParser, SQLBlockLines) {
  CSQLParser sql(false, &fSymbols);
  sql.Parse(nullptr, vkit::VString(u"  End SQL "));
  EXPECT_EQ(KindsOf(sql), "endSQL ");
  sql.Parse(nullptr, vkit::VString(u"End SQL; x"));  // nothing after the keyword is dropped
  EXPECT_EQ(KindsOf(sql), "codeSQL ");
  sql.Parse(nullptr, vkit::VString(u"Begin SQL"));
  EXPECT_EQ(KindsOf(sql), "codeSQL ");
  sql.Parse(nullptr, vkit::VString(u"SELECT * FROM People WHERE Name = 'x'; // a"));
  EXPECT_EQ(KindsOf(sql), "codeSQL ");
  EXPECT_EQ(StringAt(sql.GetTokenByID(0)->fToken, 4), "SELECT * FROM People WHERE Name = 'x'; // a");
}

TEST_F(LineParser, LongLinesAreBounded) {
  // Tokens that do not fit one formula: the rest of the line is kept in an error token.
  std::u16string line;
  for (int i = 0; i < 20000; ++i) line += u"a+";
  CParser parser(false, &fSymbols, false, &fCatalogue, kOff);
  parser.Parse(nullptr, vkit::VString(line));
  ASSERT_GT(parser.CountTokens(), 0);
  EXPECT_EQ(parser.GetTokenArray().back().fToken.GetKind(), errchar);
  Formula f(parser.CreateFormula());
  ASSERT_NE(f.Get(), nullptr);
  EXPECT_TRUE(IsWellFormedTokenArea(GetFormulaBytes(f.Get()) + kFormulaHeaderSize, GetFormulaLength(f.Get())));
  // Deep brackets are plain tokens: no recursion, no limit but the formula's.
  std::u16string deep = u"a:=" + std::u16string(5000, u'(') + u"1" + std::u16string(5000, u')');
  parser.Parse(nullptr, vkit::VString(deep));
  EXPECT_EQ(parser.CountTokens(), 10003);
  Formula g(parser.CreateFormula());
  EXPECT_NE(g.Get(), nullptr);
}

TEST_F(LineParser, ErrorsKeepTheirPositions) {
  CParser parser(false, &fSymbols, false, &fCatalogue, kOff);
  EXPECT_EQ(parser.Parse(nullptr, vkit::VString(u"a:=!2024-13-01!+[Nope]X+" + std::u16string(40, u'y'))),
            kParseNameRejected);
  EXPECT_EQ(KindsOf(parser), "variab assigne errchar operation errchar operation errchar ");
  const std::u16string& text = parser.GetNormalizedText().Std();
  auto slice = [&](int i) {
    const CToken* t = parser.GetTokenByID(i);
    return text.substr(size_t(t->fStart), size_t(t->fEnd - t->fStart));
  };
  EXPECT_EQ(slice(2), u"!2024-13-01!");
  EXPECT_EQ(slice(4), u"[Nope]X");
  EXPECT_EQ(slice(6), std::u16string(40, u'y'));
  EXPECT_EQ(parser.GetTokenByPos(5, true), 2);
}
