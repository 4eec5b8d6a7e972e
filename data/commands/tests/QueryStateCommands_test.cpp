// The query state, trigger and default table commands and the query by text, run through
// the program's catalogue in a process whose base context is over a data file made
// through the engine; what a query finds is checked against the sqlite3 tool.
#include <gtest/gtest.h>

#include <sstream>

#include "data/commands/tests/MethodProcess.h"
#include "data/tests/ShopStructure.h"
#include "language/values/pointers/VQ7Pointer.h"

namespace q7::test {
namespace {

using namespace vkit;

enum : sWORD { kLong = 4 };
constexpr int kRecords = 200;

class QueryStateCommands : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(MethodProcess::InstallLanguage());
    fShop = new TestStructure(ShopDefinition());
    CDBQ7Table* kinds = fShop->Base()->GetTable(kKinds);
    VRefPtr<CDBQ7Context> engine = AdoptRef(fShop->Base()->NewContext());
    VRefPtr<CDBQ7BaseContext> bc = AdoptRef(engine->RetainDataBaseContext(fShop->Base()));
    for (int i = 0; i < kRecords; ++i) {
      VRefPtr<CDBQ7Record> r = AdoptRef(kinds->NewRecord(bc.Get()));
      r->SetLong(kLong, i % 97);
      ASSERT_EQ(VE_OK, r->Save());
    }
  }
  static void TearDownTestSuite() {
    delete fShop;
    fShop = nullptr;
  }

  sWORD Run(const std::vector<std::string>& lines) { return fP.Run(lines); }
  const champvar* Variable(const char* name) { return fP.Variable(name); }
  double Number(const char* name) { return fP.Number(name); }
  std::vector<sLONG> Found() { return fP.Found(kKinds); }
  static std::vector<sLONG> Sql(const std::string& where) { return SqlRecordNumbers(fShop->Path("app.Q7D"), "T4", where); }
  VQuerySettings& Settings() { return fP.fBase->GetQuerySettings(); }

  static TestStructure* fShop;
  MethodProcess fP{*fShop};
  VRefPtr<VDBBaseContext_dbq7>& fBase = fP.fBase;
  VRefPtr<VDBLanguageContext>& fContext = fP.fContext;
};
TestStructure* QueryStateCommands::fShop = nullptr;

// A limit and the lock option set by command hold for the process's later queries.
TEST_F(QueryStateCommands, LimitAndLockHold) {
  fContext->SetDefaultTable(kKinds);
  const uint32_t stamp = Settings().GetChangeStamp();
  ASSERT_EQ(Run({"#395(5)", "a:=#1156", "#661(1=1)"}), 0);
  EXPECT_EQ(Settings().GetChangeStamp(), stamp + 2);
  ASSERT_EQ(Run({"#1102(\"long > 10\")", "ok:=OK"}), 0);
  EXPECT_EQ(Number("a"), 5);
  EXPECT_EQ(Number("ok"), 1);
  EXPECT_TRUE(Settings().GetQueryAndLock());
  std::vector<sLONG> expected = Sql("F4>10");
  expected.resize(5);
  EXPECT_EQ(Found(), expected);
  ASSERT_EQ(Run({"#395(-3)", "b:=#1156", "#661(1=0)"}), 0);
  EXPECT_EQ(Number("b"), 0);
  EXPECT_FALSE(Settings().GetQueryAndLock());
}

// Destinations: a set or named selection by name, a variable written directly or through a
// pointer; a kind out of range is syntax error 48 and changes nothing, kind 3 without a
// variable syntax error 30.
TEST_F(QueryStateCommands, Destinations) {
  fContext->SetDefaultTable(kKinds);
  ASSERT_EQ(Run({"#396(1;\"found\")", "#1155(k;n;p)"}), 0);
  EXPECT_EQ(Number("k"), 1);
  EXPECT_EQ(Format(*Variable("n")), "found");
  EXPECT_EQ(Run({"#396(4)"}), 48);
  EXPECT_EQ(Run({"#396(-1)"}), 48);
  EXPECT_EQ(Run({"#396(3;\"text\")"}), 30);
  VString name;
  EXPECT_EQ(Settings().GetDestination(nullptr, &name), kQueryToSet);
  EXPECT_EQ(name, VString("found"));
  // Later queries count into the variable; the selection stays as it was.
  ASSERT_EQ(Run({"#396(3;count)", "#1102(\"long = 42\")", "#1155(k2;n2;p2)"}), 0);
  EXPECT_EQ(Number("count"), double(Sql("F4=42").size()));
  EXPECT_EQ(Number("k2"), 3);
  const VQ7Pointer* p = VQ7Pointer::FromCell(*Variable("p2"));
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->IsVariable());
  EXPECT_TRUE(Found().empty());
  ASSERT_EQ(Run({"#396(2;\"named\")", "#396(0)", "#1102(\"long = 42\")"}), 0);
  EXPECT_EQ(Settings().GetDestination(nullptr, nullptr), kQueryToCurrentSelection);
  EXPECT_EQ(Found(), Sql("F4=42"));
}

// Query by text: OK is the query's result; a text that does not read finds nothing, a
// value that does not convert is syntax error 54; without a default table OK is 0.
TEST_F(QueryStateCommands, QueryByText) {
  fContext->SetDefaultTable(kKinds);
  ASSERT_EQ(Run({"#1102(\"long > 90 | long = 0\")", "ok1:=OK"}), 0);
  EXPECT_EQ(Number("ok1"), 1);
  EXPECT_EQ(Found(), Sql("F4>90 OR F4=0"));
  // The engine's error stops the method.
  EXPECT_NE(Run({"#1102(\"long ~ 1\")"}), 0);
  EXPECT_TRUE(Found().empty());
  ASSERT_EQ(Run({"#1102(\"long > 90\")"}), 0);
  EXPECT_EQ(Run({"#1102(\"long = 'abc'\")"}), 54);
  ASSERT_EQ(Run({"#993", "p:=#363", "#1102(\"long = 1\")", "ok3:=OK"}), 0);
  EXPECT_EQ(Number("ok3"), 0);
  EXPECT_EQ(fContext->GetDefaultTable(), 0);
}

TEST_F(QueryStateCommands, DefaultTablePointer) {
  fContext->SetDefaultTable(kKinds);
  ASSERT_EQ(Run({"p:=#363", "#993", "q:=#363"}), 0);
  const VQ7Pointer* p = VQ7Pointer::FromCell(*Variable("p"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetTableNo(), kKinds);
  EXPECT_EQ(p->GetFieldNo(), 0);
  const VQ7Pointer* q = VQ7Pointer::FromCell(*Variable("q"));
  EXPECT_TRUE(q == nullptr || (!q->IsVariable() && q->GetTableNo() == 0));
}

// The trigger commands read the base context's trigger stack, outermost first.
TEST_F(QueryStateCommands, Triggers) {
  ASSERT_EQ(Run({"a0:=#369", "l0:=#398", "x:=-5", "#399(1;x;y;z)"}), 0);
  EXPECT_EQ(Number("a0"), 0);
  EXPECT_EQ(Number("l0"), 0);
  EXPECT_EQ(Number("x"), -5);  // no level 1: left as it was
  fBase->PushTrigger({7, 3, 2});   // deleting record 7 of table 2
  fBase->PushTrigger({12, 2, 4});  // then saving record 12 of table 4
  ASSERT_EQ(Run({"a:=#369", "l:=#398", "#399(1;a1;t1;r1)", "#399(2;a2;t2;r2)", "x3:=9", "#399(3;x3;y3;z3)"}), 0);
  fBase->PopTrigger();
  fBase->PopTrigger();
  EXPECT_EQ(Number("a"), 2);
  EXPECT_EQ(Number("l"), 2);
  EXPECT_EQ(Number("a1"), 3);
  EXPECT_EQ(Number("t1"), 2);
  EXPECT_EQ(Number("r1"), 7);
  EXPECT_EQ(Number("a2"), 2);
  EXPECT_EQ(Number("t2"), 4);
  EXPECT_EQ(Number("r2"), 12);
  EXPECT_EQ(Number("x3"), 9);
}

}  // namespace
}  // namespace q7::test
