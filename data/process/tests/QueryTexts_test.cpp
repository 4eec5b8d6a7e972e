// Queries written as text through a process's table context, on a data file made through
// the engine: each text finds the record numbers that the sqlite3 tool finds for the same
// question in plain SQL of the same file; a text that does not read finds nothing.
#include <gtest/gtest.h>

#include <sstream>

#include "data/process/DataServices.h"
#include "data/process/QueryConversions.h"
#include "data/process/tests/KindsSuite.h"
#include "data/tests/ShopStructure.h"
#include "language/engine/errors/LanguageErrors.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/DBQ7Errors.h"

namespace q7::test {
namespace {

using namespace vkit;

enum : sWORD { kBool = 1, kLong = 4, kReal = 6, kAlpha = 10, kText = 12 };
constexpr int kRecords = 600;

class QueryTexts : public KindsSuite<QueryTexts> {
 public:
  static void FillKinds(CDBQ7Table* kinds, CDBQ7BaseContext* bc) {
    const char* words[] = {"alpha", "beta", "it's", "Gamma ray", "omega"};
    const char* texts[] = {"red fox", "brown dog", "lazy fox jumps"};
    for (int i = 0; i < kRecords; ++i) {
      VRefPtr<CDBQ7Record> r = AdoptRef(kinds->NewRecord(bc));
      r->SetBoolean(kBool, i % 3 == 0);
      if (i % 50 == 7) r->SetNull(kLong);
      else r->SetLong(kLong, i % 97);
      r->SetReal(kReal, (i * 37 % 1000) / 10.0);
      if (i % 40 == 11) r->SetNull(kAlpha);
      else r->SetString(kAlpha, VString((std::string(words[i % 5]) + (i % 2 ? "x" : "")).c_str()));
      r->SetString(kText, VString(texts[i % 3]));
      ASSERT_EQ(VE_OK, r->Save());
    }
  }

 protected:
  std::vector<sLONG> Found() {
    const CDBQ7Selection* s = Kinds()->GetDBQ7Selection();
    return s ? s->GetRecords() : std::vector<sLONG>{};
  }
  bool Query(const char* text) {
    return Kinds()->QueryByString(fProcess.fLanguage.Get(), VString(text), fProcess.fBase->GetQuerySettings());
  }
};

TEST_F(QueryTexts, FindWhatPlainSqlFinds) {
  struct Case {
    const char* text;
    std::string sql;
  };
  const Case cases[] = {
      {"long = 42", "F4=42"},
      {"LONG == 42", "F4=42"},
      {"long != 42", "F4<>42"},
      {"long # 42", "F4<>42"},
      {"long > 90", "F4>90"},
      {"real >= 95.5", "F6>=95.5"},
      {"real < 1.2e1", "F6<12"},
      {"long <= -0", "F4<=0"},
      {"real = '12.3'", "F6=12.3"},
      {"b = true", "F1=1"},
      {"b = 0", "F1=0"},
      {"alpha = 'GAMMA RAY'", "F10 COLLATE NOCASE='gamma ray'"},
      {"alpha = \"it's\"", "F10 COLLATE NOCASE='it''s'"},
      {"alpha = 'it''s'", "F10 COLLATE NOCASE='it''s'"},
      {"alpha = 'al@'", "F10 LIKE 'al%'"},
      {"alpha = '@x'", "F10 LIKE '%x'"},
      {"alpha = 'o@x'", "F10 LIKE 'o%x'"},
      {"alpha != '@a@'", "F10 NOT LIKE '%a%'"},
      {"text % 'fox'", "(' '||F12||' ') LIKE '% fox %'"},
      {"long = null", "F4 IS NULL"},
      {"alpha != NULL", "F10 IS NOT NULL"},
      {"long > 50 & b = true", "F4>50 AND F1=1"},
      {"long = 1 | alpha = 'omega'", "F4=1 OR F10 COLLATE NOCASE='omega'"},
      {"alpha = 'beta@' # long > 10", "F10 LIKE 'beta%' AND NOT coalesce(F4>10,0)"},
      {"long > 50 and alpha = 'beta@' or long = 3", "(F4>50 AND F10 LIKE 'beta%') OR F4=3"},
      {"long > 50 and (alpha = 'beta@' or long = 53)", "F4>50 AND (F10 LIKE 'beta%' OR F4=53)"},
      {"  ( ( long = 5 ) )  ", "F4=5"},
      {"alpha = 12", "F10 COLLATE NOCASE='12'"},
      {"alpha = '1 OR 1=1'", "F10 COLLATE NOCASE='1 OR 1=1'"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Query(c.text)) << c.text;
    const std::vector<sLONG> expected = Sql(c.sql);
    EXPECT_EQ(Found(), expected) << c.text;
    EXPECT_EQ(Kinds()->GetCurrentLoadedRecordNumber(), expected.empty() ? -1 : expected[0]) << c.text;
  }
}

// A text that does not read (or names no field that can be queried) searches nothing:
// the answer is empty and the query fails with the engine's error.
TEST_F(QueryTexts, TextsThatDoNotReadFindNothing) {
  struct Case {
    const char* text;
    VError error;
  };
  const Case cases[] = {
      {"", VE_DBQ7_INVALID_QUERY},
      {"long", VE_DBQ7_INVALID_QUERY},
      {"long =", VE_DBQ7_INVALID_QUERY},
      {"long ~ 3", VE_DBQ7_INVALID_QUERY},
      {"long = 3 &", VE_DBQ7_INVALID_QUERY},
      {"long = 3 long = 4", VE_DBQ7_INVALID_QUERY},
      {"(long = 3", VE_DBQ7_INVALID_QUERY},
      {"long = 3)", VE_DBQ7_INVALID_QUERY},
      {"alpha = 'open", VE_DBQ7_INVALID_QUERY},
      {"long = 1-2", VE_DBQ7_INVALID_QUERY},
      {"long > null", VE_DBQ7_INVALID_QUERY},
      {"long % 3", VE_DBQ7_INVALID_QUERY},
      {"long = 3; DROP TABLE T4", VE_DBQ7_INVALID_QUERY},
      {"nothing = 3", VE_DBQ7_WRONG_FIELD},
      {"picture = 3", VE_DBQ7_WRONG_FIELD},
  };
  for (const Case& c : cases) {
    Kinds()->AllRecords(0);
    ASSERT_EQ(Kinds()->CountSelectedRecords(), kRecords);
    StErrorContextInstaller errors(false);
    EXPECT_FALSE(Query(c.text)) << c.text;
    EXPECT_EQ(errors.GetLastError(), c.error) << c.text;
    EXPECT_EQ(Kinds()->CountSelectedRecords(), 0) << c.text;
    EXPECT_FALSE(Kinds()->IsCurrentRecordLoaded()) << c.text;
  }
  // Parentheses nested without end are refused, not followed.
  StErrorContextInstaller errors(false);
  EXPECT_FALSE(Query((std::string(100000, '(') + "long = 1").c_str()));
  EXPECT_EQ(errors.GetLastError(), VE_DBQ7_INVALID_QUERY);
  EXPECT_EQ(Sqlite3(fShop->Path("app.Q7D"), "SELECT count(*) FROM T4"), std::to_string(kRecords) + "\n");
}

// A value that cannot be converted to its field's kind is the language's syntax error 54.
TEST_F(QueryTexts, ValuesThatDoNotConvertAreSyntaxError54) {
  for (const char* text : {"long = 'abc'", "real = '1.5x'", "b = 'yes'", "b = 2", "long = true", "alpha = false"}) {
    Kinds()->AllRecords(0);
    StErrorContextInstaller errors(false);
    EXPECT_FALSE(Query(text)) << text;
    EXPECT_EQ(errors.GetLastError(), MakeErrorQ7(kErrQ7_QueryValueNotConverted)) << text;
    EXPECT_EQ(Kinds()->CountSelectedRecords(), 0) << text;
  }
}

// The settings hold for a text as for lines: within the selection, and the limit.
TEST_F(QueryTexts, FollowScopeAndLimit) {
  VQuerySettings& settings = fProcess.fBase->GetQuerySettings();
  ASSERT_TRUE(Query("long > 50"));
  settings.SetScope(kQueryScopeSelection);
  ASSERT_TRUE(Query("b = true"));
  EXPECT_EQ(Found(), Sql("F4>50 AND F1=1"));
  settings.SetScope(kQueryScopeTable);
  settings.SetLimit(5);
  ASSERT_TRUE(Query("b = true"));
  std::vector<sLONG> expected = Sql("F1=1");
  expected.resize(5);
  EXPECT_EQ(Found(), expected);
  settings.SetLimit(0);
}

}  // namespace
}  // namespace q7::test
