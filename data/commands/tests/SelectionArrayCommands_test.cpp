// Selections to arrays and back, distinct values and index order against sqlite3, and a
// selection to JSON.
#include "data/commands/tests/DataCommandsFixture.h"

namespace q7::test {
namespace {

using namespace vkit;

class SelectionArrayCommands : public DataCommandsFixture {};

// 260 and 368 over a sorted selection: ranges as the command reads them, pending pairs
// with "*", and an invalid field that drops everything pending.
TEST_F(SelectionArrayCommands, SelectionToArrays) {
  ASSERT_EQ(Run({"#1102(`4.0`;\"long < 4\")"}), 0);
  const std::vector<sLONG> all = Sql("T4", "F4<4");
  struct Case {
    std::string line;
    size_t first, count;
  } cases[] = {
      {"#260(`4.0`;r;`4.4`;v)", 0, all.size()},
      {"#368(5;3;`4.0`;r;`4.4`;v)", 4, 1},
      {"#368(0;2;`4.0`;r;`4.4`;v)", 0, 2},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Run({c.line}), 0) << c.line;
    std::vector<sLONG> records = Longs("r"), values = Longs("v");
    ASSERT_EQ(records.size(), c.count + 1) << c.line;
    for (size_t i = 0; i < c.count; ++i) {
      EXPECT_EQ(records[i + 1], all[c.first + i]) << c.line;
      EXPECT_EQ(values[i + 1], all[c.first + i] % 97) << c.line;
    }
  }
  // Pending pairs: nothing moves until a call without "*".
  ASSERT_EQ(Run({"#221(p;0)", "#260(`4.0`;p;*)", "n1:=#274(p)", "#260(`4.4`;q)", "n2:=#274(p)"}), 0);
  EXPECT_EQ(Number("n1"), 0);
  EXPECT_EQ(Number("n2"), double(all.size()));
  // An invalid first pair performs nothing and clears what was pending.
  ASSERT_EQ(Run({"#221(z;0)", "#260(`4.0`;z;*)"}), 0);
  EXPECT_NE(Run({"#260(`4.99`;q)"}), 0);
  ASSERT_EQ(Run({"#260(`4.4`;q)", "nz:=#274(z)"}), 0);
  EXPECT_EQ(Number("nz"), 0);
}

// 261 writes arrays into the selected records; the data file shows the values.
TEST_F(SelectionArrayCommands, ArraysToSelection) {
  ASSERT_EQ(Run({"#1102(`4.0`;\"long = 1\")", "#260(`4.4`;v)", "#221(w;#274(v))", "w{1}:=1000",
                 "w{2}:=1001", "#261(w;`4.4`;*)", "#221(x;0)", "n:=#274(v)"}),
            0);
  EXPECT_EQ(Sql("T4", "F4>=1000").size(), 0u);  // pending
  ASSERT_EQ(Run({"#261(w;`4.4`)"}), 0);
  EXPECT_EQ(Sql("T4", "F4>=1000").size(), 2u);
}

// Distinct values (339) with counts against SELECT DISTINCT; index order (350) against
// ORDER BY with LIMIT.
TEST_F(SelectionArrayCommands, DistinctValuesAndIndexOrder) {
  All(kKinds);
  ASSERT_EQ(Run({"#339(`4.4`;v;c)", "#339(`4.10`;t)", "kind:=#295(t)"}), 0);
  std::istringstream in(Sqlite3(fShop.Path("app.Q7D"), "SELECT F4, count(*) FROM T4 GROUP BY F4 ORDER BY F4"));
  std::vector<sLONG> values{0}, counts{0};
  for (sLONG v, c; in >> v;) {
    in.ignore(1);
    in >> c;
    values.push_back(v);
    counts.push_back(c);
  }
  EXPECT_EQ(Longs("v"), values);
  EXPECT_EQ(Longs("c"), counts);
  EXPECT_EQ(Variable("t")->GetCount(), 13);
  EXPECT_EQ(Run({"#339(`4.15`;v)"}), 59);
  // Customers.Code is indexed.
  ASSERT_EQ(Run({"#350(`1.2`;5;<)", "ok:=OK"}), 0);
  EXPECT_EQ(Number("ok"), 1);
  EXPECT_EQ(Selection(kCustomers), Sql("T1", "1", "F2 DESC LIMIT 5"));
  ASSERT_EQ(Run({"#350(`1.2`;3)"}), 0);
  EXPECT_EQ(Selection(kCustomers), Sql("T1", "1", "F2 LIMIT 3"));
}

// A selection to JSON: every field of a usable kind, or the fields given; a subtable field
// last gives OK 0 and an empty text.
TEST_F(SelectionArrayCommands, SelectionToJSON) {
  ASSERT_EQ(Run({"#1102(`1.0`;\"Code < 3\")", "j:=#1234(`1.0`;`1.2`)", "k1:=OK",
                 "all:=#1234(`1.0`)", "bad:=#1234(`1.0`;`1.2`;`1.4`)", "k2:=OK"}),
            0);
  EXPECT_EQ(Format(*Variable("j")), "[{\"Code\":1},{\"Code\":2}]");
  EXPECT_EQ(Number("k1"), 1);
  const std::string all = Format(*Variable("all"));
  EXPECT_NE(all.find("\"Name\":\"c1\""), std::string::npos) << all;
  EXPECT_EQ(all.find("Photo"), std::string::npos) << all;
  EXPECT_EQ(Format(*Variable("bad")), "");
  EXPECT_EQ(Number("k2"), 0);
}

}  // namespace
}  // namespace q7::test
