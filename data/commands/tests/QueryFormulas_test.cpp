// Query formulas on a data file made through the engine: how they split into the engine's
// criteria, and that what they find, and the sorts by formula, agree with the sqlite3
// tool on the same file. Formulas are token lines (`T:F is field F of table T).
#include <gtest/gtest.h>

#include "data/commands/tests/MethodProcess.h"
#include "data/language/VSortLines.h"
#include "data/process/QueryFormulas.h"
#include "data/tests/ShopStructure.h"

namespace q7::test {
namespace {

using namespace vkit;

enum : sWORD { kBool = 1, kLong = 4, kReal = 6, kAlpha = 10, kText = 12 };
constexpr int kRecords = 400;

class QueryFormulas : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(MethodProcess::InstallLanguage());
    fShop = new TestStructure(ShopDefinition());
    CDBQ7Base* base = fShop->Base();
    VRefPtr<CDBQ7Context> engine = AdoptRef(base->NewContext());
    VRefPtr<CDBQ7BaseContext> bc = AdoptRef(engine->RetainDataBaseContext(base));
    const char* words[] = {"alpha", "beta", "gamma", "delta", "omega"};
    for (int i = 0; i < kRecords; ++i) {
      VRefPtr<CDBQ7Record> r = AdoptRef(base->GetTable(kKinds)->NewRecord(bc.Get()));
      r->SetBoolean(kBool, i % 3 == 0);
      r->SetLong(kLong, i % 97);
      r->SetReal(kReal, (i * 37 % 1000) / 10.0);
      r->SetString(kAlpha, VString(words[i % 5]));
      r->SetString(kText, VString(i % 2 ? "red fox" : "lazy dog"));
      ASSERT_EQ(VE_OK, r->Save());
    }
    // Customers 1 to 9; orders for customer numbers 1 to 12.
    for (int code = 1; code <= 9; ++code) {
      VRefPtr<CDBQ7Record> c = AdoptRef(base->GetTable(kCustomers)->NewRecord(bc.Get()));
      c->SetLong(kCode, code);
      c->SetString(kName, VString(words[code % 5]));
      ASSERT_EQ(VE_OK, c->Save());
    }
    for (int i = 0; i < 36; ++i) {
      VRefPtr<CDBQ7Record> o = AdoptRef(base->GetTable(kOrders)->NewRecord(bc.Get()));
      o->SetLong(kCustomerID, 1 + i % 12);
      o->SetReal(kTotal, i * 2.5);
      ASSERT_EQ(VE_OK, o->Save());
    }
  }
  static void TearDownTestSuite() {
    delete fShop;
    fShop = nullptr;
  }
  void SetUp() override {
    fP.Add("Fortytwo", {"$0:=42"});
    ASSERT_EQ(fP.Run({"v:=42"}), 0);
  }

  // The engine query of a formula on a table, written token by token: "(", ")", "&", "|",
  // "#" (except), field:comparison for a criterion, "J" a join, "X" a formula criterion;
  // "none" when the formula does not split.
  std::string Split(const std::string& source, sWORD table = kKinds, sLONG count = -1, const champvar* params = nullptr) {
    FormulaHandle formula = Tokenize(source);
    EXPECT_NE(formula, nullptr) << source;
    VRefPtr<CDBQ7Query> query =
        AdoptRef(ConvertFormulaToDBQ7Query(fP.fContext.Get(), formula, count, params, fShop->Table(table)));
    DisposeFormula(formula);
    if (!query) return "none";
    std::string out;
    for (const auto& t : query->GetTokens()) {
      if (!out.empty()) out += ' ';
      switch (t.fKind) {
        case CDBQ7Query::TokenKind::kCriterion: out += std::to_string(t.fField->GetNum()) + ":" + std::to_string(t.fOperator); break;
        case CDBQ7Query::TokenKind::kJoin: out += "J"; break;
        case CDBQ7Query::TokenKind::kExpression: out += "X"; break;
        case CDBQ7Query::TokenKind::kConjunction: out += t.fOperator == 1 ? "&" : t.fOperator == 2 ? "|" : "#"; break;
        case CDBQ7Query::TokenKind::kOpenParenthesis: out += "("; break;
        case CDBQ7Query::TokenKind::kCloseParenthesis: out += ")"; break;
        default: out += "?"; break;
      }
    }
    return out;
  }
  // Runs a query by formula on a table; its success.
  bool Query(const std::string& source, sWORD table = kKinds) {
    FormulaHandle formula = Tokenize(source);
    const bool ok = fP.Table(table)->QueryByFormula(fP.fContext.Get(), formula, -1, nullptr, Settings());
    DisposeFormula(formula);
    return ok;
  }
  static std::vector<sLONG> Sql(const std::string& where, const std::string& table = "T4", const std::string& order = "rowid") {
    return SqlRecordNumbers(fShop->Path("app.Q7D"), table, where, order);
  }
  VQuerySettings& Settings() { return fP.fBase->GetQuerySettings(); }

  static TestStructure* fShop;
  MethodProcess fP{*fShop};
};
TestStructure* QueryFormulas::fShop = nullptr;

// Formulas split at their top-level conjunctions into criteria, joins and formula criteria.
TEST_F(QueryFormulas, SplitIntoEngineCriteria) {
  champvar params[2];
  BuildEmptyCV(kCV_Undefined, 0, params[0]);
  BuildEmptyCV(kCV_Long, 0, params[1]);
  params[1].SetLong(42);
  const struct {
    const char* formula;
    const char* split;
    sWORD table = kKinds;
  } cases[] = {
      {"`4:4=1 & (`4:6=2 | `4:10=\"x\")", "( 4:13 ) & ( ( 6:13 ) | 10:13 )"},
      {"(`4:4=1)", "( 4:13 )"},
      {"`4:4=1 | `4:4=2 ^| `4:1=1", "( 4:13 ) | ( 4:13 ) # 1:13"},
      {"`4:4==5", "4:1"},
      {"`4:4 # # 5", "4:2"},
      {"`4:4 # 5", "4:14"},
      {"`4:4<5", "4:17"},
      {"`4:4<=5", "4:18"},
      {"`4:4>5", "4:15"},
      {"`4:4>=5", "4:16"},
      {"`4:10%\"fox\"", "10:19"},
      // A variable, a parameter and a constant expression are values; a project method is not.
      {"`4:4=v", "4:13"},
      {"`4:4=$1", "4:13"},
      {"`4:4=40+2", "4:13"},
      {"`4:4=@Fortytwo", "X"},
      {"`4:4%7=3", "X"},          // "%" on a number: the modulo, not a keyword search
      {"`4:4=`4:6", "X"},         // two fields of one table
      {"`4:4+1>3 & `4:1=1", "( X ) & 1:13"},
      // Fields of related tables: a join, and a criterion through the relation.
      {"`2:1=`1:2", "J", kOrders},
      {"`1:1=\"beta\"", "1:13", kOrders},
      // Formulas that do not split.
      {"`4:1", "none"},
      {"`4:4=1 &", "none"},
      {"(`4:4=1", "none"},
      {"`4:4=1)", "none"},
      {"`4:4=1 & ()", "none"},
  };
  for (const auto& c : cases) EXPECT_EQ(Split(c.formula, c.table, 1, params), c.split) << c.formula;
  // Without joins, fields of another table make formula criteria.
  fP.fBase->SetAutoJoinOverride(1);
  EXPECT_EQ(Split("`2:1=`1:2", kOrders), "X");
  EXPECT_EQ(Split("`1:1=\"beta\"", kOrders), "X");
  fP.fBase->SetAutoJoinOverride(0);
  effcv(params[1]);
}

// What formulas find agrees with plain SQL, whether the engine runs them as SQL, calls the
// language back for a part, or the formula is evaluated record by record.
TEST_F(QueryFormulas, FindWhatPlainSqlFinds) {
  const struct {
    const char* formula;
    std::string sql;
    sWORD table = kKinds;
    const char* sqlTable = "T4";
  } cases[] = {
      {"`4:4>90 | `4:4=v", "F4>90 OR F4=42"},
      {"`4:10=\"be@\" & (`4:4<10 | `4:6>=99)", "F10 LIKE 'be%' AND (F4<10 OR F6>=99)"},
      {"`4:12%\"fox\" ^| `4:1=1", "F12 LIKE '%fox%' AND NOT F1=1"},
      {"`4:4=@Fortytwo", "F4=42"},
      {"`4:4%7=3 & `4:6<50", "F4%7=3 AND F6<50"},
      {"`4:4=`4:6", "F4=F6"},
      {"`4:1", "F1=1"},             // record by record
      {"`4:4+1", "0"},              // a number is no Boolean: nothing is found
      {"`2:1=`1:2", "F1 IN (SELECT F2 FROM T1)", kOrders, "T2"},
      {"`1:1=\"beta\" & `2:2<50", "F1 IN (SELECT F2 FROM T1 WHERE F1 COLLATE NOCASE='beta') AND F2<50", kOrders, "T2"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Query(c.formula, c.table)) << c.formula;
    EXPECT_EQ(fP.Found(c.table), Sql(c.sql, c.sqlTable)) << c.formula;
  }
}

// The record-by-record evaluation follows the settings: within the selection, a limit.
TEST_F(QueryFormulas, RecordByRecordFollowsScopeAndLimit) {
  ASSERT_TRUE(Query("`4:4>50"));
  Settings().SetScope(kQueryScopeSelection);
  ASSERT_TRUE(Query("`4:1"));
  EXPECT_EQ(fP.Found(kKinds), Sql("F4>50 AND F1=1"));
  Settings().SetScope(kQueryScopeTable);
  Settings().SetLimit(4);
  ASSERT_TRUE(Query("`4:1"));
  std::vector<sLONG> expected = Sql("F1=1");
  expected.resize(4);
  EXPECT_EQ(fP.Found(kKinds), expected);
  Settings().SetLimit(0);
  // An error in the formula fails the query and finds nothing.
  EXPECT_FALSE(Query("`4:1 & @Missing"));
  EXPECT_TRUE(fP.Found(kKinds).empty());
}

// Sorts on formulas, alone or with fields, agree with plain SQL.
TEST_F(QueryFormulas, SortsOnFormulas) {
  VDBTableContext_dbq7_Table* kinds = fP.Table(kKinds);
  kinds->AllRecords(0);
  VSortLines lines;
  lines.AddFormula(nullptr, Tokenize("`4:4%7"), true, -1);
  lines.AddField(fShop->Table(kKinds), kReal, false, -1);
  ASSERT_TRUE(kinds->SortCurrentSelection(lines));
  EXPECT_EQ(fP.Found(kKinds), Sql("1", "T4", "F4%7, F6 DESC"));
  lines.Kill();
  lines.AddFormula(nullptr, Tokenize("`4:6*-1"), true, -1);
  ASSERT_TRUE(kinds->SortCurrentSelection(lines));
  EXPECT_EQ(fP.Found(kKinds), Sql("1", "T4", "F6 DESC"));
}

// A formula applied to the selection runs for each record and saves it.
TEST_F(QueryFormulas, ApplyToSelection) {
  VDBTableContext_dbq7_Table* orders = fP.Table(kOrders);
  ASSERT_TRUE(Query("`2:1<=2", kOrders));
  const std::string before = Sqlite3(fShop->Path("app.Q7D"), "SELECT group_concat(F2) FROM T2 ORDER BY rowid");
  FormulaHandle formula = Tokenize("`2:2:=`2:2+1000");
  ASSERT_TRUE(orders->ApplyFormula(fP.fContext.Get(), formula));
  DisposeFormula(formula);
  EXPECT_EQ(Sql("F2>=1000", "T2"), Sql("F1<=2", "T2"));
  EXPECT_FALSE(orders->IsCurrentRecordLoaded());
  formula = Tokenize("`2:2:=`2:2-1000");
  ASSERT_TRUE(orders->ApplyFormula(fP.fContext.Get(), formula));
  DisposeFormula(formula);
  EXPECT_EQ(Sqlite3(fShop->Path("app.Q7D"), "SELECT group_concat(F2) FROM T2 ORDER BY rowid"), before);
}

}  // namespace
}  // namespace q7::test
