#include <gtest/gtest.h>

#include "ParserTestSupport.h"
#include "language/code/tokens/VQ7TokenIterator.h"

using namespace q7;
using namespace q7test;

namespace {

class MethodText : public ParserTest {
 protected:
  vkit::VRefPtr<VQ7Tokens> Code(const std::u16string& text) {
    return vkit::AdoptRef(CreateTokensFromText(&fSymbols, &fCatalogue, false, nullptr, vkit::VString(text)));
  }
  // Every line's token bytes.
  static std::vector<std::vector<uint8_t>> Bytes(const VQ7Tokens& code) {
    std::vector<std::vector<uint8_t>> out;
    for (sLONG i = 1; i <= code.GetCount(); ++i) {
      const FormulaHandle f = code.GetLine(i);
      const uint8_t* b = GetFormulaBytes(f) + kFormulaHeaderSize;
      out.emplace_back(b, b + GetFormulaLength(f));
    }
    return out;
  }
  static std::string Narrow(const std::u16string& s) {
    vkit::VString v(s);
    return v.ToUTF8();
  }
};

}  // namespace

// Method texts in the form tokens-to-text writes them read back to the same text.
TEST_F(MethodText, CorpusRoundTrips) {
  const std::u16string corpus[] = {
      u"",
      u"a:=b+1",
      u"$a:=1\r$b:=$a*2\r\r<>c:=$b/3",
      u"If (a=1)\rALERT(\"one\")\rElse \rALERT(\"other\")\rEnd if ",
      u"Case of \r: (a=1)\ra:=2\r: (a#2)\rElse \rEnd case ",
      u"PLUG REF (\u201812000;6\u2018 )",
      u"While (a<10)\ra:=a+1\rEnd while ",
      u"Repeat \ra:=a-1\rUntil (a<=0) & (b>=2) | (c>3)",
      u"For ($i;1;10)\rEnd for ",
      u"a:=b%2^3\\4",
      u"a:=b ^| 4 >> 1 << 2 ?+ 3 ?- 4 ?? 5",
      u"a:=~b*+c*/d\u00B1e",
      u"a{2}:=b{$i}{3}",
      u"c:=s[[2]]",
      u"[People]Name:=[Invoices]Total",
      u"p:=->[People]Age\rp->:=3\r$1->:=$2",
      u"MyMethod (1;\"x\";$0)",
      u"PLUG DO (1)",
      u"d:=Current date\rd:=!2024-01-05!\rt:=?12:30:15?\rt:=?00:00:00?\rd:=!00-00-00!",
      u"r:=1.5\rr:=-2\rr:=1000000",
      u"s:=\"tab\\there \\\"quoted\\\" back\\\\slash\\r\\n\"",
      u"a:=1  //a comment",
      u"  //a comment line",
      u"a:=1+\\\r2+\\\r3",
      u"ALERT(\\\r\"x\")",
      u"Begin SQL\rSELECT Name FROM People\rWHERE Age > 3;\rEnd SQL",
      u"$i:=Abs(-1)+Sum([Invoices]Total)",
      u"\u00A7",
      u"x:=\u00E9t\u00E9+\"\u4E2D\u6587\"",
  };
  for (const std::u16string& text : corpus) EXPECT_EQ(Narrow(RoundTrip(text)), Narrow(text));
}

// The same with object notation on in the database.
TEST_F(MethodText, ObjectNotationRoundTrips) {
  fSymbols.fDotSyntax = true;
  const std::u16string corpus[] = {
      u"a.b.c:=1",
      u"$o.name[1]:=$p.f($q.g[2];\"x\").h",
      u"$c[1][2]:=<>ip.list[$i+1]",
      u"$s:=$o.text[[3]]",
      u"$p->member:=1",
      u"[People]Name:=$o.name",
      u"$o.a:=$o.b+\\\r$o.c",
  };
  for (const std::u16string& text : corpus) EXPECT_EQ(Narrow(RoundTrip(text)), Narrow(text));
  vkit::VRefPtr<VQ7Tokens> code = Code(u"a.b.c:=1");
  std::string kinds;
  for (VQ7TokenIterator it(code->GetLine(1)); it.IsValid(); ++it) (kinds += tokenTypeName(it.GetToken().GetKind())) += ' ';
  EXPECT_EQ(kinds, "variab tokenMember tokenMember assigne constante ");
}

// Texts written otherwise read back to the same code.
TEST_F(MethodText, OtherSpellingsGiveTheSameCode) {
  const std::u16string texts[] = {
      u"a := b + 1\rif(a=1)\r  alert ( \"x\" )\rEND IF",
      u"s:=\"" + std::u16string(600, u'x') + u"\"",
      u"x:=0x1F+1e3+.5",
      u"a:=1 `old comment\r// //nested",
      u"a:=!2024-13-01!+?99?+\u201812000;5\u2018",
      u"x:P12000:5+Abs:C15(1)",
      u"a:=b/ /c+d* +e+f< >g+h- >i",  // operators that would join when written side by side
      u"a:=b\\ \r$c:=1",                 // a line ending with the integer division
      u"$a->f  x",                           // a member and a name side by side
  };
  for (const std::u16string& text : texts) {
    vkit::VRefPtr<VQ7Tokens> first = Code(text);
    ASSERT_TRUE(first);
    vkit::VString written;
    first->GetText(nullptr, written);
    vkit::VRefPtr<VQ7Tokens> second = Code(written.Std());
    ASSERT_TRUE(second);
    EXPECT_EQ(Bytes(*first), Bytes(*second)) << Narrow(text) << " -> " << written.ToUTF8();
  }
}

TEST_F(MethodText, ContinuedLines) {
  vkit::VRefPtr<VQ7Tokens> code = Code(u"a:=1\rb:=2+\\\r3\rc:=4");
  ASSERT_TRUE(code);
  ASSERT_EQ(code->GetCount(), 3);
  std::vector<uint8_t> flags;
  for (VQ7TokenIterator it(code->GetLine(2)); it.IsValid(); ++it) flags.push_back(it.GetToken().GetFlags());
  EXPECT_EQ(flags, (std::vector<uint8_t>{0, 0, 0, kTokenFlagContinued, 0}));
  vkit::VString text;
  tabcalchandleToText(nullptr, 0, nullptr, 13, text);
  EXPECT_TRUE(text.IsEmpty());
  code->GetText(nullptr, text);
  EXPECT_EQ(Narrow(text.Std()), "a:=1\rb:=2+\\\r3\rc:=4");
}

TEST_F(MethodText, EmbeddedSQLStatementsAreFlagged) {
  vkit::VRefPtr<VQ7Tokens> code =
      Code(u"Begin SQL\r  SELECT Name\r  FROM People;\rDELETE FROM Invoices;\rSELECT 1\r  End SQL\ra:=1");
  ASSERT_TRUE(code);
  ASSERT_EQ(code->GetCount(), 7);
  const uint8_t expectedKinds[] = {beginSQL, codeSQL, codeSQL, codeSQL, codeSQL, endSQL, variab};
  const uint8_t expectedFlags[] = {0, 1, 0, 1, 1, 0, 0};
  for (sLONG i = 1; i <= 7; ++i) {
    VQ7TokenIterator it(code->GetLine(i));
    ASSERT_TRUE(it.IsValid());
    EXPECT_EQ(it.GetToken().GetKind(), expectedKinds[i - 1]) << i;
    EXPECT_EQ(it.GetToken().GetFlags(), expectedFlags[i - 1]) << i;
  }
  // Leading white space of SQL lines is dropped.
  VQ7TokenIterator sql(code->GetLine(2));
  EXPECT_EQ(StringAt(sql.GetToken(), 4), "SELECT Name");
}

TEST_F(MethodText, CodeFromTextWithTheInstalledSymbols) {
  vkit::VRefPtr<VQ7Tokens> code = vkit::AdoptRef(VQ7Tokens::CreateTokens(nullptr, vkit::VString(u"MyMethod\rAbs(1)")));
  ASSERT_TRUE(code);
  EXPECT_EQ(code->GetVersion(), 13);
  vkit::VString text;
  code->GetText(nullptr, text);
  EXPECT_EQ(text.Std(), u"MyMethod \rAbs(1)");
}

TEST_F(MethodText, ManyLinesAreAllKept) {
  std::u16string text;
  for (int i = 0; i < 33000; ++i) text += u"a:=1\r";
  vkit::VRefPtr<VQ7Tokens> code = Code(text);
  ASSERT_TRUE(code);
  EXPECT_EQ(code->GetCount(), 33001);
}
