#include <gtest/gtest.h>

#include "ParserTestSupport.h"
#include "language/code/parser/CTipInfo.h"

using namespace q7;
using namespace q7test;

namespace {

class CodeTips : public ParserTest {
 protected:
  CodeTips() {
    fCatalogue.fConstants[{41, 2}] = u"Is text|Is real|Is date|";
    fCatalogue.fConstants[{1100, 2}] = u"[People]|[Invoices]|";
    fCatalogue.fPrototypes[1100] = {2, 17, 1};
  }
  // "style:display" of each tip; "null" for no array.
  std::string Tips(const std::u16string& word, const std::u16string& before = u"", bool all = false,
                   const VDBQ7TableProxy* table = nullptr, bool* expect = nullptr) {
    CTipInfoArray* tips = CParser::FindAllTips(&fCatalogue, &fSymbols, vkit::VString(word), vkit::VString(before),
                                               table, expect, false, all);
    if (!tips) return "null";
    std::string out;
    for (size_t i = 0; i < tips->GetCount(); ++i) {
      if (!out.empty()) out += ", ";
      out += std::to_string((*tips)[i]->StyleID()) + ":" + (*tips)[i]->GetDisplayText().ToUTF8();
    }
    tips->Release();
    return out;
  }
};

}  // namespace

TEST_F(CodeTips, NamesFamilyByFamily) {
  EXPECT_EQ(Tips(u"Cu"), "5:Current date");
  EXPECT_EQ(Tips(u"my"), "4:MyMethod");
  EXPECT_EQ(Tips(u"plug"), "7:PLUG DO, 7:PLUG REF");
  EXPECT_EQ(Tips(u"end"), "6:End case, 6:End if, 5:End SQL, 6:End while");  // three keywords at most
  EXPECT_EQ(Tips(u"Peo"), "2:People]");  // one table tip loses its opening bracket
  EXPECT_EQ(Tips(u"[Peo"), "2:[People]");
  EXPECT_EQ(Tips(u"[People]A"), "1:[People]Age");
  EXPECT_EQ(Tips(u"N", u"", false, fStructure.GetCritHandle(1)), "1:Name");
  EXPECT_EQ(Tips(u"zzz"), "");
  EXPECT_EQ(Tips(u""), "null");
  EXPECT_EQ(Tips(u"//x"), "null");
  EXPECT_EQ(Tips(u"\"x"), "null");
  EXPECT_EQ(Tips(u"Hid"), "");  // invisible methods are not offered
}

TEST_F(CodeTips, FamiliesStopEarlyWithoutAll) {
  fStructure.fTables[5] = {u"Wa", {}};
  fStructure.fTables[6] = {u"Wb", {}};
  fStructure.fTables[7] = {u"Wc", {}};
  fStructure.fTables[8] = {u"Wd", {}};
  EXPECT_EQ(Tips(u"W"), "2:[Wa], 2:[Wb], 2:[Wc]");  // the keyword While is never reached
  EXPECT_EQ(Tips(u"W", u"", true), "2:[Wa], 2:[Wb], 2:[Wc], 2:[Wd], 4:WebOne, 6:While");
}

TEST_F(CodeTips, SmartConstants) {
  bool expect = false;
  EXPECT_EQ(Tips(u"", u"ALERT(1;", false, nullptr, &expect), "13:Is text, 13:Is real, 13:Is date");
  EXPECT_EQ(Tips(u"is r", u"ALERT(1;"), "13:Is real");
  // An optional table parameter that was not given: the constants of the next one.
  EXPECT_EQ(Tips(u"", u"Last("), "2:[People], 2:[Invoices]");
  EXPECT_EQ(Tips(u"Peo", u"Last("), "2:People]");
  // Outside a parameter the names come back, and expect-constant is false.
  expect = true;
  EXPECT_EQ(Tips(u"Cu", u"a:=1"), "5:Current date");
  vkit::VString list;
  CParser::FindSmartConstants(&fCatalogue, &fSymbols, vkit::VString(u"ALERT(1;Abs(2);"), nullptr, list, &expect);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_TRUE(expect);
  CParser::FindSmartConstants(&fCatalogue, &fSymbols, vkit::VString(u"ab"), nullptr, list, &expect);
  EXPECT_FALSE(expect);
}

TEST(TipArrays, SortUniqueAndClone) {
  CTipInfoArray tips;
  tips.AddTip(new CTipInfo(kTipCommand, vkit::VString(u"b\u00E9ta")));
  tips.AddTip(new CTipInfo(kTipCommand, vkit::VString(u"alpha")));
  CTipInfo* shared = new CTipInfo(kTipCommand, vkit::VString(u"beta"));
  shared->Retain();
  tips.AddTip(shared);
  tips.Sort();
  tips.Unique();
  ASSERT_EQ(tips.GetCount(), 2u);
  EXPECT_EQ(tips[0]->GetDisplayText().Std(), u"alpha");
  EXPECT_TRUE(tips.Contains(vkit::VString("BETA"), false));
  EXPECT_FALSE(tips.Contains(vkit::VString("gamma"), false));
  EXPECT_EQ(shared->GetRefCount(), 1);  // removed by Unique and released
  shared->Release();
  CTipInfoArray* copy = tips.Clone();
  EXPECT_EQ(copy->GetCount(), 2u);
  EXPECT_NE((*copy)[0], tips[0]);
  EXPECT_EQ((*copy)[0]->GetRefCount(), 1);
  copy->Release();
  vkit::VString word(u"\t a b \u00A0\r");
  TrimSpace(word);
  EXPECT_EQ(word.Std(), u"a b");
  vkit::VString tab(u"a\t");
  TrimSpace(tab);
  EXPECT_EQ(tab.Std(), u"a\t");
}
