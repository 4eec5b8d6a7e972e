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

enum : sWORD { kBool = 1, kLong = 4, kReal = 6, kDate = 8, kTime = 9, kAlpha = 10, kText = 12, kObject = 16 };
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
      VTime date;
      date.FromUTCTime(2020, 3, 1 + i % 7, i % 5 == 4 ? 12 : 0);
      if (i % 30 == 2) r->SetNull(kDate);
      else r->SetTime(kDate, date);
      r->SetDuration(kTime, VDuration((i % 24) * 3600000LL + (i % 2) * 1800000));
      // Objects: a number, a text, an array of objects and a date as JSON text.
      const std::string object = "{\"n\":" + std::to_string(i % 10) + ",\"name\":\"" + words[i % 5] +
                                 "\",\"list\":[{\"c\":" + std::to_string(i % 4) + "},{\"c\":9}],\"d\":\"2020-03-0" +
                                 std::to_string(1 + i % 5) + (i % 10 == 1 ? "T10:00:00.000Z" : "T00:00:00.000Z") + "\"}";
      if (i % 100 == 3) r->SetNull(kObject);
      else r->SetString(kObject, VString(object.c_str()));
      ASSERT_EQ(VE_OK, r->Save());
    }
    // Customers with codes 1 to 9, and two orders for each code up to 20 (those above 9 have
    // no customer).
    CDBQ7Base* base = kinds->GetOwner();
    for (int code = 1; code <= 9; ++code) {
      VRefPtr<CDBQ7Record> c = AdoptRef(base->GetTable(kCustomers)->NewRecord(bc));
      c->SetLong(kCode, code);
      c->SetString(kName, VString(words[code % 5]));
      ASSERT_EQ(VE_OK, c->Save());
    }
    for (int i = 0; i < 40; ++i) {
      VRefPtr<CDBQ7Record> o = AdoptRef(base->GetTable(kOrders)->NewRecord(bc));
      o->SetLong(kCustomerID, 1 + i % 20);
      o->SetReal(kTotal, i * 2.5);
      ASSERT_EQ(VE_OK, o->Save());
    }
  }

 protected:
  std::vector<sLONG> Found() {
    const CDBQ7Selection* s = Kinds()->GetDBQ7Selection();
    return s ? s->GetRecords() : std::vector<sLONG>{};
  }
  // The milliseconds of a UTC time stamp, as sqlite3 computes them.
  static std::string Ms(const std::string& when) { return "(unixepoch('" + when + "')*1000)"; }
  static std::string At(const std::string& path) {
    return "json_extract(CASE WHEN json_valid(F16) THEN F16 END,'$." + path + "')";
  }
  bool Query(const char* text) {
    return Kinds()->QueryByString(fProcess.fLanguage.Get(), VString(text), fProcess.fBase->GetQuerySettings());
  }
};

TEST_F(QueryTexts, FindWhatPlainSqlFinds) {
  struct Case {
    std::string text;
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
      // "==" and "##" compare exactly: "@" is a character there.
      {"alpha == 'al@'", "F10 COLLATE NOCASE='al@'"},
      {"alpha ## 'beta'", "F10 COLLATE NOCASE<>'beta'"},
      {"long ## 42", "F4<>42"},
      {"long == null", "F4 IS NULL"},
      {"long < 3 ^| b = true", "F4<3 AND NOT coalesce(F1=1,0)"},
      // Dates and times.
      {"time = !2020-03-02!", "F8=" + Ms("2020-03-02")},
      {"time > '2020-03-05'", "F8>" + Ms("2020-03-05")},
      {"time <= !2020-03-03! | time = null", "F8<=" + Ms("2020-03-03") + " OR F8 IS NULL"},
      {"time = '2020-03-05T12:00:00Z'", "F8=" + Ms("2020-03-05 12:00:00")},
      {"duration = ?05:30:00?", "F9=" + std::to_string(19800000)},
      {"duration >= '20:00'", "F9>=72000000"},
      {"duration < 3600000", "F9<3600000"},
      // Object paths, "[]" meaning any element; a pure date there stands for the whole day.
      {"object.n = 3", At("n") + "=3"},
      {"object.n >= 7.5", At("n") + ">=7.5"},
      {"object.name = 'BE@'", At("name") + " LIKE 'be%'"},
      {"object.missing = null", At("missing") + " IS NULL"},
      {"object.list[0].c = 2", At("list[0].c") + "=2"},
      {"object.list[].c = 3", "EXISTS (SELECT 1 FROM json_each(CASE WHEN json_valid(F16) THEN F16 END,'$.list') AS e "
                              "WHERE json_extract(e.value,'$.c')=3)"},
      {"object.d = !2020-03-02!", At("d") + ">='2020-03-02' AND " + At("d") + "<'2020-03-03'"},
      {"object.d > !2020-03-04!", At("d") + ">='2020-03-05'"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Query(c.text.c_str())) << c.text;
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
      {"object = 3", VE_DBQ7_WRONG_FIELD},
      {"long.a = 3", VE_DBQ7_WRONG_FIELD},
      {"object. = 3", VE_DBQ7_INVALID_QUERY},
      {"object.a[x] = 3", VE_DBQ7_INVALID_QUERY},
      {"object.list[]. = 3", VE_DBQ7_INVALID_QUERY},
      {"object.n % 3", VE_DBQ7_INVALID_QUERY},
      {"[Nowhere]name = 3", VE_DBQ7_WRONG_TABLE},
      {"[Customers]nothing = 3", VE_DBQ7_WRONG_FIELD},
      {"[Customers name = 3", VE_DBQ7_INVALID_QUERY},
      {"[Orders]Total = 3", VE_DBQ7_INVALID_QUERY},  // no relation between the tables
      {"time = !2020-03-02", VE_DBQ7_INVALID_QUERY},
      {"long ^ 3", VE_DBQ7_INVALID_QUERY},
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
  for (const char* text : {"long = 'abc'", "real = '1.5x'", "b = 'yes'", "b = 2", "long = true", "alpha = false",
                           "time = '2020-13-01'", "time = 5", "long = !2020-03-01!", "duration = '5:61'",
                           "alpha = ?10:00?", "object.d = !2020-02-30x!"}) {
    Kinds()->AllRecords(0);
    StErrorContextInstaller errors(false);
    EXPECT_FALSE(Query(text)) << text;
    EXPECT_EQ(errors.GetLastError(), MakeErrorQ7(kErrQ7_QueryValueNotConverted)) << text;
    EXPECT_EQ(Kinds()->CountSelectedRecords(), 0) << text;
  }
}

// A field of a related table is reached through the relation, from either side.
TEST_F(QueryTexts, RelatedFields) {
  const std::string file = fShop->Path("app.Q7D");
  const struct {
    sWORD table;
    const char* text;
    const char* sqlTable;
    std::string where;
  } cases[] = {
      {kOrders, "[Customers]Name = 'beta'", "T2", "F1 IN (SELECT F2 FROM T1 WHERE F1 COLLATE NOCASE='beta')"},
      {kOrders, "[customers]code > 7 & total < 40", "T2", "F1 IN (SELECT F2 FROM T1 WHERE F2>7) AND F2<40"},
      {kCustomers, "[Orders]Total < 10", "T1", "F2 IN (SELECT F1 FROM T2 WHERE F2<10)"},
      {kCustomers, "[Customers]Code = 4", "T1", "F2=4"},
  };
  for (const auto& c : cases) {
    VDBTableContext_dbq7_Table* table = fProcess.Table(c.table);
    ASSERT_TRUE(table->QueryByString(fProcess.fLanguage.Get(), VString(c.text), fProcess.fBase->GetQuerySettings()))
        << c.text;
    const CDBQ7Selection* s = table->GetDBQ7Selection();
    EXPECT_EQ(s ? s->GetRecords() : std::vector<sLONG>{}, SqlRecordNumbers(file, c.sqlTable, c.where)) << c.text;
    EXPECT_FALSE(SqlRecordNumbers(file, c.sqlTable, c.where).empty()) << c.text;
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
