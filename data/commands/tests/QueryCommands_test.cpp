// Query formulas and the query, sort and statistics commands on a data file made through
// the engine: how formulas split into the engine's criteria, and that what queries find,
// sorts and statistics agree with the sqlite3 tool on the same file. Methods and formulas
// are token lines (`T.F` is field F of table T, `T.0` the table).
#include <gtest/gtest.h>

#include <cmath>

#include "data/commands/tests/MethodProcess.h"
#include "data/language/VSortLines.h"
#include "data/process/QueryFormulas.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/variables/TokenNames.h"
#include "data/tests/ShopStructure.h"

namespace q7::test {
namespace {

using namespace vkit;

enum : sWORD { kBool = 1, kLong = 4, kReal = 6, kAlpha = 10, kText = 12, kObject = 16 };
constexpr int kRecords = 400;

class QueryCommands : public ::testing::Test {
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
      r->SetString(kObject, VString(("{\"n\":" + std::to_string(i % 10) + ",\"tags\":[{\"k\":" + std::to_string(i % 4) +
                                     "},{\"k\":9}]}").c_str()));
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
TestStructure* QueryCommands::fShop = nullptr;

// Formulas split at their top-level conjunctions into criteria, joins and formula criteria.
TEST_F(QueryCommands, SplitIntoEngineCriteria) {
  champvar params[2];
  BuildEmptyCV(kCV_Undefined, 0, params[0]);
  BuildEmptyCV(kCV_Long, 0, params[1]);
  params[1].SetLong(42);
  const struct {
    const char* formula;
    const char* split;
    sWORD table = kKinds;
  } cases[] = {
      {"`4.4`=1 & (`4.6`=2 | `4.10`=\"x\")", "( 4:13 ) & ( ( 6:13 ) | 10:13 )"},
      {"(`4.4`=1)", "( 4:13 )"},
      {"`4.4`=1 | `4.4`=2 ^| `4.1`=1", "( 4:13 ) | ( 4:13 ) # 1:13"},
      {"`4.4`==5", "4:1"},
      {"`4.4` # # 5", "4:2"},
      {"`4.4` # 5", "4:14"},
      {"`4.4`<5", "4:17"},
      {"`4.4`<=5", "4:18"},
      {"`4.4`>5", "4:15"},
      {"`4.4`>=5", "4:16"},
      {"`4.10`%\"fox\"", "10:19"},
      // A variable, a parameter and a constant expression are values; a project method is not.
      {"`4.4`=v", "4:13"},
      {"`4.4`=$1", "4:13"},
      {"`4.4`=40+2", "4:13"},
      {"`4.4`=@Fortytwo", "X"},
      {"`4.4`%7=3", "X"},          // "%" on a number: the modulo, not a keyword search
      {"`4.4`=`4.6`", "X"},         // two fields of one table
      {"`4.4`+1>3 & `4.1`=1", "( X ) & 1:13"},
      // Fields of related tables: a join, and a criterion through the relation.
      {"`2.1`=`1.2`", "J", kOrders},
      {"`1.1`=\"beta\"", "1:13", kOrders},
      // Formulas that do not split.
      {"`4.1`", "none"},
      {"`4.4`=1 &", "none"},
      {"(`4.4`=1", "none"},
      {"`4.4`=1)", "none"},
      {"`4.4`=1 & ()", "none"},
  };
  for (const auto& c : cases) EXPECT_EQ(Split(c.formula, c.table, 1, params), c.split) << c.formula;
  // Without joins, fields of another table make formula criteria.
  fP.fBase->SetAutoJoinOverride(1);
  EXPECT_EQ(Split("`2.1`=`1.2`", kOrders), "X");
  EXPECT_EQ(Split("`1.1`=\"beta\"", kOrders), "X");
  fP.fBase->SetAutoJoinOverride(0);
  effcv(params[1]);
}

// What formulas find agrees with plain SQL, whether the engine runs them as SQL, calls the
// language back for a part, or the formula is evaluated record by record.
TEST_F(QueryCommands, FindWhatPlainSqlFinds) {
  const struct {
    const char* formula;
    std::string sql;
    sWORD table = kKinds;
    const char* sqlTable = "T4";
  } cases[] = {
      {"`4.4`>90 | `4.4`=v", "F4>90 OR F4=42"},
      {"`4.10`=\"be@\" & (`4.4`<10 | `4.6`>=99)", "F10 LIKE 'be%' AND (F4<10 OR F6>=99)"},
      {"`4.12`%\"fox\" ^| `4.1`=1", "F12 LIKE '%fox%' AND NOT F1=1"},
      {"`4.4`=@Fortytwo", "F4=42"},
      {"`4.4`%7=3 & `4.6`<50", "F4%7=3 AND F6<50"},
      {"`4.4`=`4.6`", "F4=F6"},
      {"`4.1`", "F1=1"},             // record by record
      {"`4.4`+1", "0"},              // a number is no Boolean: nothing is found
      {"`2.1`=`1.2`", "F1 IN (SELECT F2 FROM T1)", kOrders, "T2"},
      {"`1.1`=\"beta\" & `2.2`<50", "F1 IN (SELECT F2 FROM T1 WHERE F1 COLLATE NOCASE='beta') AND F2<50", kOrders, "T2"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Query(c.formula, c.table)) << c.formula;
    EXPECT_EQ(fP.Found(c.table), Sql(c.sql, c.sqlTable)) << c.formula;
  }
}

// The record-by-record evaluation follows the settings: within the selection, a limit.
TEST_F(QueryCommands, RecordByRecordFollowsScopeAndLimit) {
  ASSERT_TRUE(Query("`4.4`>50"));
  Settings().SetScope(kQueryScopeSelection);
  ASSERT_TRUE(Query("`4.1`"));
  EXPECT_EQ(fP.Found(kKinds), Sql("F4>50 AND F1=1"));
  Settings().SetScope(kQueryScopeTable);
  Settings().SetLimit(4);
  ASSERT_TRUE(Query("`4.1`"));
  std::vector<sLONG> expected = Sql("F1=1");
  expected.resize(4);
  EXPECT_EQ(fP.Found(kKinds), expected);
  Settings().SetLimit(0);
  // An error in the formula fails the query and finds nothing.
  EXPECT_FALSE(Query("`4.1` & @Missing"));
  EXPECT_TRUE(fP.Found(kKinds).empty());
}

// Sorts on formulas, alone or with fields, agree with plain SQL.
TEST_F(QueryCommands, SortsOnFormulas) {
  VDBTableContext_dbq7_Table* kinds = fP.Table(kKinds);
  kinds->AllRecords(0);
  VSortLines lines;
  lines.AddFormula(nullptr, Tokenize("`4.4`%7"), true, -1);
  lines.AddField(fShop->Table(kKinds), kReal, false, -1);
  ASSERT_TRUE(kinds->SortCurrentSelection(lines));
  EXPECT_EQ(fP.Found(kKinds), Sql("1", "T4", "F4%7, F6 DESC"));
  lines.Kill();
  lines.AddFormula(nullptr, Tokenize("`4.6`*-1"), true, -1);
  ASSERT_TRUE(kinds->SortCurrentSelection(lines));
  EXPECT_EQ(fP.Found(kKinds), Sql("1", "T4", "F6 DESC"));
}

// A formula applied to the selection runs for each record and saves it.
TEST_F(QueryCommands, ApplyToSelection) {
  VDBTableContext_dbq7_Table* orders = fP.Table(kOrders);
  ASSERT_TRUE(Query("`2.1`<=2", kOrders));
  const std::string before = Sqlite3(fShop->Path("app.Q7D"), "SELECT group_concat(F2) FROM T2 ORDER BY rowid");
  FormulaHandle formula = Tokenize("`2.2`:=`2.2`+1000");
  ASSERT_TRUE(orders->ApplyFormula(fP.fContext.Get(), formula));
  DisposeFormula(formula);
  EXPECT_EQ(Sql("F2>=1000", "T2"), Sql("F1<=2", "T2"));
  EXPECT_FALSE(orders->IsCurrentRecordLoaded());
  formula = Tokenize("`2.2`:=`2.2`-1000");
  ASSERT_TRUE(orders->ApplyFormula(fP.fContext.Get(), formula));
  DisposeFormula(formula);
  EXPECT_EQ(Sqlite3(fShop->Path("app.Q7D"), "SELECT group_concat(F2) FROM T2 ORDER BY rowid"), before);
}

// Query lines by command: "*" continues a description over calls, conjunctions join the
// lines left to right, a comparison may be a text; the description is empty afterwards.
TEST_F(QueryCommands, QueryByLines) {
  const struct {
    std::vector<std::string> method;
    std::string sql;
  } cases[] = {
      {{"#277(`4.0`;`4.4`;>;50;*)", "#277(`4.0`;|;`4.4`;=;3;*)", "#277(`4.0`;&;`4.6`;<;50)"}, "(F4>50 OR F4=3) AND F6<50"},
      {{"#277(`4.0`;`4.4`;\">=\";90)"}, "F4>=90"},
      {{"#277(`4.0`;`4.4`;\"~\";42)"}, "F4=42"},   // any other text is equality
      {{"#277(`4.0`;`4.10`;#;\"b@\")"}, "F10 NOT LIKE 'b%'"},
      {{"#277(`4.0`;`4.12`;%;\"fox\")"}, "F12 LIKE '%fox%'"},
      {{"#277(`4.4`;<;3)"}, "F4<3"},              // the default table
      {{"#277(`4.0`;`4.4`;<;\"3\")"}, "F4<3"},     // a text read as the field's kind
      {{"#277(`4.0`;`4.4`;>;80)", "#341(`4.0`;`4.6`;<;50)"}, "F4>80 AND F6<50"},
      {{"#1331(`4.0`;`4.16`;\"tags[].k\";=;3)"}, "EXISTS (SELECT 1 FROM json_each(F16,'$.tags') AS e WHERE json_extract(e.value,'$.k')=3)"},
      {{"#1331(`4.0`;`4.16`;\"n\";>;7;*)", "#1331(`4.0`;#;`4.16`;\"tags[0].k\";=;0)"}, "json_extract(F16,'$.n')>7 AND NOT json_extract(F16,'$.tags[0].k')=0"},
  };
  fP.fContext->SetDefaultTable(kKinds);
  for (const auto& c : cases) {
    ASSERT_EQ(fP.Run(c.method), 0) << c.method.front();
    EXPECT_EQ(fP.Found(kKinds), Sql(c.sql)) << c.method.front();
    EXPECT_EQ(fP.Table(kKinds)->GetQueryLines().GetCount(), 0);
    EXPECT_EQ(Settings().GetScope(), kQueryScopeTable);
  }
  // The errors: a criterion without value, a value that does not convert, an attribute
  // path on a field that is no object, an empty path.
  EXPECT_EQ(fP.Run({"#277(`4.0`;`4.4`;>)"}), 48);
  EXPECT_EQ(fP.Run({"#277(`4.0`;`4.4`;=;\"abc\")"}), 54);
  EXPECT_EQ(fP.Run({"#1331(`4.0`;`4.4`;\"a\";=;1)"}), 54);
  EXPECT_EQ(fP.Run({"#1331(`4.0`;`4.16`;\"\";=;1)"}), 54);
  // Without lines the editor would open: answered as cancelled.
  ASSERT_EQ(fP.Run({"#277(`4.0`)", "ok:=OK"}), 0);
  EXPECT_EQ(fP.Number("ok"), 0);
}

// Query by formula by command: variables, locals and parameters of the method become the
// formula's parameters; within the selection for command 207.
TEST_F(QueryCommands, QueryByFormulaCommands) {
  fP.Add("Above", {"#48(`4.0`;`4.4`>$1)"});
  const struct {
    std::vector<std::string> method;
    std::string sql;
  } cases[] = {
      {{"#48(`4.0`;`4.4`>v)"}, "F4>42"},
      {{"$x:=90", "#48(`4.0`;`4.4`>$x | `4.4`=v)"}, "F4>90 OR F4=42"},
      {{"@Above(95)"}, "F4>95"},
      {{"#48(`4.0`;`4.4`>50)", "#207(`4.0`;`4.1`)"}, "F4>50 AND F1=1"},
      {{"#48(`4.0`;`4.4`%7=0 & `4.6`<20)"}, "F4%7=0 AND F6<20"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(fP.Run(c.method), 0) << c.method.back();
    EXPECT_EQ(fP.Found(kKinds), Sql(c.sql)) << c.method.back();
  }
  // Apply to the selection.
  ASSERT_EQ(fP.Run({"#48(`2.0`;`2.1`=1)", "#70(`2.0`;`2.2`:=`2.2`+1000)", "#48(`2.0`;`2.2`>=1000)"}), 0);
  EXPECT_EQ(fP.Found(kOrders), Sql("F1=1", "T2"));
  ASSERT_EQ(fP.Run({"#70(`2.0`;`2.2`:=`2.2`-1000)"}), 0);
  EXPECT_TRUE(Sql("F2>=1000", "T2").empty());
}

// Find in field: the first record of a value, -1 for none; a text key gets the text as
// stored. Query by example would open a window: answered as cancelled.
TEST_F(QueryCommands, FindInFieldAndQueryByExample) {
  ASSERT_EQ(fP.Run({"r1:=#653(`4.4`;v)", "w:=\"GAMMA\"", "r2:=#653(`4.10`;w)", "n:=-5", "r3:=#653(`4.4`;n)",
                    "#292(`4.0`)", "ok:=OK"}),
            0);
  EXPECT_EQ(fP.Number("r1"), Sql("F4=42").at(0));
  EXPECT_EQ(fP.Number("r2"), Sql("F10 COLLATE NOCASE='gamma'").at(0));
  EXPECT_EQ(Format(*fP.Variable("w")), "gamma");
  EXPECT_EQ(fP.Number("r3"), -1);
  EXPECT_EQ(fP.Number("ok"), 0);
}

// Sorts by command: fields with "*" over two calls, formulas with their order.
TEST_F(QueryCommands, SortCommands) {
  ASSERT_EQ(fP.Run({"#48(`4.0`;`4.4`<40)", "#49(`4.0`;`4.10`;>;*)", "#49(`4.0`;`4.6`;<)"}), 0);
  EXPECT_EQ(fP.Found(kKinds), Sql("F4<40", "T4", "F10 COLLATE NOCASE, F6 DESC"));
  EXPECT_EQ(fP.Table(kKinds)->GetCurrentSelectedRecordNumber(), 0);
  ASSERT_EQ(fP.Run({"#300(`4.0`;`4.4`%7;<;`4.6`;>)"}), 0);
  EXPECT_EQ(fP.Found(kKinds), Sql("F4<40", "T4", "F4%7 DESC, F6"));
  // Without criteria 49 would open the order editor: answered as cancelled.
  ASSERT_EQ(fP.Run({"#49(`4.0`)", "ok2:=OK"}), 0);
  EXPECT_EQ(fP.Number("ok2"), 0);
  EXPECT_EQ(fP.Run({"#300(`4.0`)"}), 2);
}

// Statistics by command over a field's selection, at an attribute path, and over arrays.
TEST_F(QueryCommands, StatisticsCommands) {
  ASSERT_EQ(fP.Run({"#48(`4.0`;`4.4`<60)", "s:=#1(`4.6`)", "a:=#2(`4.6`)", "mx:=#3(`4.4`)", "mn:=#4(`4.6`)",
                    "sd:=#26(`4.6`)", "vr:=#27(`4.6`)", "sq:=#28(`4.4`)", "an:=#2(`4.16`;\"n\")"}),
            0);
  const std::string file = fShop->Path("app.Q7D");
  const auto sql = [&](const std::string& expression) {
    return std::stod(Sqlite3(file, "SELECT " + expression + " FROM T4 WHERE F4<60"));
  };
  EXPECT_NEAR(fP.Number("s"), sql("sum(F6)"), 1e-6);
  EXPECT_NEAR(fP.Number("a"), sql("avg(F6)"), 1e-9);
  EXPECT_EQ(fP.Number("mx"), sql("max(F4)"));
  EXPECT_EQ(fP.Number("mn"), sql("min(F6)"));
  const double n = sql("count(*)"), sum = sql("sum(F6)"), squares = sql("sum(F6*F6)");
  const double variance = (n * squares - sum * sum) / ((n - 1) * n);
  EXPECT_NEAR(fP.Number("vr"), variance, 1e-6);
  EXPECT_NEAR(fP.Number("sd"), std::sqrt(variance), 1e-9);
  EXPECT_EQ(fP.Number("sq"), sql("sum(F4*F4)"));
  EXPECT_NEAR(fP.Number("an"), sql("avg(json_extract(F16,'$.n'))"), 1e-9);
  // Arrays: a sum and a variance; an empty array's average is not a number.
  const auto setArray = [&](const char* variable, std::initializer_list<double> values) {
    champvar array;
    ASSERT_EQ(NewRealArray(array, 0), 0);
    for (double v : values) AddRealToArray(array, v);
    uint8_t name[256];
    VStringToTokenString(VString(variable), name, 256);
    fP.fContext->SetVariable(kScopeProcess, name, 0, array, kAssignConvert);
    effcv(array);
  };
  setArray("arr", {1.5, 2.5, 6.0});
  setArray("empty", {});
  ASSERT_EQ(fP.Run({"as:=#1(arr)", "av:=#27(arr)", "ae:=#2(empty)"}), 0);
  EXPECT_EQ(fP.Number("as"), 10.0);
  EXPECT_NEAR(fP.Number("av"), (3 * (1.5 * 1.5 + 2.5 * 2.5 + 36) - 100) / 6.0, 1e-12);
  EXPECT_TRUE(std::isnan(fP.Number("ae")));
  // A statistic on a field that is no number, or on nothing that holds numbers.
  EXPECT_EQ(fP.Run({"x:=#26(`4.10`)"}), 28);
  EXPECT_EQ(fP.Run({"x:=#26(v)"}), 52);
}

}  // namespace
}  // namespace q7::test
