// The subrecord commands on the sub-records (table Lines) of the current customer, through
// the subtable field `1.4`, against what sqlite3 finds in the data file.
#include "data/commands/tests/DataCommandsFixture.h"
#include "data/process/VDBTableContext_dbq7.h"

namespace q7::test {
namespace {

class SubrecordCommands : public DataCommandsFixture {
 protected:
  VDBTableContext* Sub() { return fBase->GetTableContext(fShop.Table(kCustomers)->GetSubTable(kLinesField), true); }
  // Sub-records of the current customer with their quantities.
  void AddLines(std::initializer_list<sLONG> quantities) {
    auto* sub = static_cast<VDBTableContext_dbq7*>(Sub());
    for (sLONG qty : quantities) {
      ASSERT_TRUE(sub->AddNewRecordToSelection());
      ASSERT_EQ(VE_OK, sub->GetCurrentDBQ7Record()->SetLong(kQty, qty));
      ASSERT_EQ(VE_OK, sub->GetCurrentDBQ7Record()->Save());
    }
  }
  // The sub-records of the first customer in the data file, the customer saved first.
  std::string SqlLines() {
    EXPECT_TRUE(Table(kCustomers)->SaveCurrentRecord(0));
    return Sqlite3(fShop.Path("app.Q7D"), "SELECT count(*) FROM T3 WHERE F1=(SELECT F4 FROM T1 WHERE rowid=0)");
  }
};

// Count, moves and end tests over three sub-records, each line after the ones before it
// (past either end no sub-record is current: both tests answer true).
TEST_F(SubrecordCommands, CountMovesAndEnds) {
  Goto(kCustomers, 0);
  ASSERT_EQ(Run({"#72(`1.4`)", "#72(`1.4`)", "#72(`1.4`)", "n:=#7(`1.4`)"}), 0);
  EXPECT_EQ(Number("n"), 3);
  EXPECT_EQ(SqlLines(), "3\n");
  struct Case {
    const char* line;
    sLONG position;  // 0-based, -1 for none
    bool end, before;
  } cases[] = {
      {"#61(`1.4`)", 0, false, false},  {"#201(`1.4`)", 2, false, false}, {"#111(`1.4`)", 1, false, false},
      {"#62(`1.4`)", 2, false, false},  {"#62(`1.4`)", -1, true, true},  {"#61(`1.4`)", 0, false, false},
      {"#111(`1.4`)", -1, true, true},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Run({c.line, "e:=#37(`1.4`)", "b:=#199(`1.4`)"}), 0) << c.line;
    EXPECT_EQ(Sub()->GetCurrentSelectedRecordNumber(), c.position) << c.line;
    EXPECT_EQ(Number("e"), c.end) << c.line;
    EXPECT_EQ(Number("b"), c.before) << c.line;
  }
  // Deleting the current sub-record (mode 2 empties the subselection), then all again.
  ASSERT_EQ(Run({"#61(`1.4`)", "#96(`1.4`)", "n1:=#7(`1.4`)", "#109(`1.4`)", "n2:=#7(`1.4`)"}), 0);
  EXPECT_EQ(Number("n1"), 0);
  EXPECT_EQ(Number("n2"), 2);
  EXPECT_EQ(SqlLines(), "2\n");
}

// Without a master record the subtable is empty and at its end; a field that is no
// subtable is error 6.
TEST_F(SubrecordCommands, NoMasterRecordAndWrongArguments) {
  ASSERT_EQ(Run({"n:=#7(`1.4`)", "e:=#37(`1.4`)", "b:=#199(`1.4`)", "#61(`1.4`)"}), 0);
  EXPECT_EQ(Number("n"), 0);
  EXPECT_EQ(Number("e"), 1);
  EXPECT_EQ(Number("b"), 1);
  EXPECT_EQ(Run({"n:=#7(`1.2`)"}), 6);
}

// Sorting the subselection by a field of the subtable; a field of another table is 22.
TEST_F(SubrecordCommands, Sort) {
  Goto(kCustomers, 0);
  AddLines({4, 10, 1});
  auto* sub = static_cast<VDBTableContext_dbq7*>(Sub());
  auto quantities = [&] {
    std::vector<sLONG> out;
    for (sLONG i = 0; i < sub->CountSelectedRecords(); ++i) {
      sub->GotoSelectedRecord(i, 0);
      out.push_back(sLONG(sub->GetCurrentDBQ7Record()->GetLong(kQty)));
    }
    return out;
  };
  ASSERT_EQ(Run({"#107(`1.4`;`1.4.2`;<)"}), 0);
  EXPECT_EQ(quantities(), (std::vector<sLONG>{10, 4, 1}));
  ASSERT_EQ(Run({"#107(`1.4`;`1.4.2`)"}), 0);
  EXPECT_EQ(quantities(), (std::vector<sLONG>{1, 4, 10}));
  EXPECT_EQ(Run({"#107(`1.4`;`1.2`)"}), 22);
  EXPECT_EQ(Run({"#107(`1.4`;`3.2`)"}), 22);  // the table Lines itself is not the subtable
}

// Formulas on the sub-records: applied once to each one; a query keeps those that pass.
// (The formulas use process variables: the interpreter reads a field token by table and
// field number only, so a subtable field cannot be named inside a formula yet.)
TEST_F(SubrecordCommands, Formulas) {
  Goto(kCustomers, 0);
  AddLines({4, 10});
  fDatabase->Add("Bump", {"c:=c+1"});
  ASSERT_EQ(Run({"c:=0", "#73(`1.4`;@Bump)", "ok:=OK"}), 0);
  EXPECT_EQ(Number("c"), 2);
  EXPECT_EQ(Number("ok"), 1);
  ASSERT_EQ(Run({"k:=1", "#108(`1.4`;k>0)", "n1:=#7(`1.4`)", "#108(`1.4`;k<0)", "n2:=#7(`1.4`)", "ok:=OK"}), 0);
  EXPECT_EQ(Number("n1"), 2);
  EXPECT_EQ(Number("n2"), 0);
  EXPECT_EQ(Number("ok"), 1);
}

// The entry window answers as cancelled without a screen: 202 leaves the subselection and
// the data file as they were, 203 changes nothing; both set OK to 0.
TEST_F(SubrecordCommands, EntryWindowCancelled) {
  Goto(kCustomers, 0);
  ASSERT_EQ(Run({"#72(`1.4`)", "#202(`1.4`;\"Entry\")", "ok1:=OK", "n:=#7(`1.4`)", "#203(`1.4`;\"Entry\";*)", "ok2:=OK"}), 0);
  EXPECT_EQ(Number("ok1"), 0);
  EXPECT_EQ(Number("ok2"), 0);
  EXPECT_EQ(Number("n"), 1);
  EXPECT_EQ(SqlLines(), "1\n");
}

}  // namespace
}  // namespace q7::test
