// The set and named-selection commands on a process's own lists: sets made from queries
// and combined, compared with the records sqlite3 finds for the same conditions; named
// selections copied and moved; the interprocess scope seen by a second process.
#include <algorithm>

#include "data/commands/tests/DataCommandsFixture.h"
#include "data/process/NameScopes.h"

namespace q7::test {
namespace {

using namespace vkit;

class SetCommands : public DataCommandsFixture {};

std::vector<sLONG> Combine(const std::vector<sLONG>& a, const std::vector<sLONG>& b, char op) {
  std::vector<sLONG> out;
  if (op == '|') std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  if (op == '&') std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  if (op == '-') std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

// Union (120), intersection (121) and difference (122) of two sets made from queries,
// into a new name, into the first operand and into the second, against sqlite3.
TEST_F(SetCommands, CombinationsMatchTheEngineFile) {
  ASSERT_EQ(Run({"#1102(`4.0`;\"long < 30\")", "#116(`4.0`;\"a\")", "#1102(`4.0`;\"long > 20\")",
                 "#116(`4.0`;\"b\")"}),
            0);
  const std::vector<sLONG> a = Sql("T4", "F4<30"), b = Sql("T4", "F4>20");
  ASSERT_EQ(Records(Set("a").Get()), a);
  struct Case {
    const char* line;
    const char* result;
    char op;
    bool swapped;
  } cases[] = {
      {"#120(\"a\";\"b\";\"u\")", "u", '|', false},
      {"#121(\"a\";\"b\";\"i\")", "i", '&', false},
      {"#122(\"a\";\"b\";\"d\")", "d", '-', false},
      {"#122(\"b\";\"a\";\"d2\")", "d2", '-', true},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Run({c.line}), 0) << c.line;
    EXPECT_EQ(Records(Set(c.result).Get()), c.swapped ? Combine(b, a, c.op) : Combine(a, b, c.op)) << c.line;
  }
  // In place: the result is an operand (first, then second).
  ASSERT_EQ(Run({"#116(`4.0`;\"x\")", "#1102(`4.0`;\"long < 30\")", "#116(`4.0`;\"y\")",
                 "#122(\"x\";\"y\";\"x\")", "#122(\"x\";\"b\";\"b\")"}),
            0);
  EXPECT_EQ(Records(Set("x").Get()), Combine(b, a, '-'));
  EXPECT_EQ(Records(Set("b").Get()), Combine(Combine(b, a, '-'), b, '-'));
  // Sets of two tables do not combine (35), a missing one is 39; nothing changes.
  ASSERT_EQ(Run({"#1102(`1.0`;\"Code < 5\")", "#116(`1.0`;\"c\")"}), 0);
  EXPECT_EQ(Run({"#120(\"a\";\"c\";\"u\")"}), 35);
  EXPECT_EQ(Run({"#120(\"a\";\"none\";\"u\")"}), 39);
  EXPECT_EQ(Records(Set("u").Get()), Combine(a, Sql("T4", "F4>20"), '|'));
}

// Counting, testing the current record, adding and removing it, deleting.
TEST_F(SetCommands, CountTestAddRemoveDelete) {
  ASSERT_EQ(Run({"#1102(`4.0`;\"long = 5\")", "#116(`4.0`;\"s\")", "n:=#195(\"s\")", "in:=#273(\"s\")",
                 "missing:=#195(\"none\")"}),
            0);
  Goto(kKinds, 150);
  ASSERT_EQ(Run({"out:=#273(\"s\")", "#119(`4.0`;\"s\")",
                 "n2:=#195(\"s\")", "#561(`4.0`;\"s\")", "#561(`4.0`;\"s\")", "n3:=#195(\"s\")", "#117(\"s\")",
                 "#117(\"s\")", "n4:=#195(\"s\")", "#140(`4.0`;\"e\")", "n5:=#195(\"e\")"}),
            0);
  const double five = double(Sql("T4", "F4=5").size());
  EXPECT_EQ(Number("n"), five);
  EXPECT_EQ(Number("in"), 1);
  EXPECT_EQ(Number("missing"), 0);
  EXPECT_EQ(Number("out"), 0);
  EXPECT_EQ(Number("n2"), five + 1);
  EXPECT_EQ(Number("n3"), five);
  EXPECT_EQ(Number("n4"), 0);
  EXPECT_EQ(Number("n5"), 0);
  // Adding to a missing set is error 39, to a set of another table 35.
  EXPECT_EQ(Run({"#119(`4.0`;\"none\")"}), 39);
  All(kCustomers);
  EXPECT_EQ(Run({"#119(`1.0`;\"e\")"}), 35);
}

// A set used becomes the selection of its table, with its remembered record current;
// a copy (600) is independent of its source.
TEST_F(SetCommands, UseAndCopy) {
  ASSERT_EQ(Run({"#1102(`4.0`;\"long = 7\")"}), 0);
  ASSERT_TRUE(Table(kKinds)->GotoSelectedRecord(1, 0));  // record 104
  ASSERT_EQ(Run({"#116(`4.0`;\"s\")", "#600(\"s\";\"t\")", "#117(\"s\")"}), 0);
  All(kKinds);
  ASSERT_EQ(Run({"#118(\"t\")"}), 0);
  EXPECT_EQ(Selection(kKinds), Sql("T4", "F4=7"));
  EXPECT_EQ(GetContextCurrentRecordNumber(Table(kKinds)), 104);
  EXPECT_EQ(Run({"#118(\"s\")"}), 39);
}

// A copied named selection can be used again and again; a moved one once (then -9977).
TEST_F(SetCommands, NamedSelectionsCopiedAndMoved) {
  ASSERT_EQ(Run({"#1102(`4.0`;\"long > 90\")", "#331(`4.0`;\"copy\")", "#334(`4.0`;\"moved\")"}), 0);
  EXPECT_EQ(Table(kKinds)->GetDBQ7Selection(), nullptr);  // moved away
  const std::vector<sLONG> expected = Sql("T4", "F4>90");
  for (int i = 0; i < 2; ++i) {
    All(kKinds);
    ASSERT_EQ(Run({"#332(\"copy\")"}), 0);
    EXPECT_EQ(Selection(kKinds), expected);
  }
  All(kKinds);
  ASSERT_EQ(Run({"#332(\"moved\")"}), 0);
  EXPECT_EQ(Selection(kKinds), expected);
  EXPECT_EQ(Run({"#332(\"moved\")"}), -9977);
  ASSERT_EQ(Run({"#333(\"copy\")"}), 0);
  EXPECT_EQ(Run({"#333(\"copy\")"}), -9946);
  // Reducing keeps the first records.
  All(kKinds);
  ASSERT_EQ(Run({"#351(`4.0`;3)"}), 0);
  EXPECT_EQ(Selection(kKinds), (std::vector<sLONG>{0, 1, 2}));
}

// An interprocess set ("<>" or the lozenge) is seen by a second process; a process set is not.
TEST_F(SetCommands, InterprocessSetsAreShared) {
  ASSERT_EQ(Run({"#1102(`4.0`;\"long = 3\")", "#116(`4.0`;\"<>shared\")", "#116(`4.0`;\"mine\")"}), 0);
  VRefPtr<CDBQ7Context> engine;
  VRefPtr<VDBBaseContext_dbq7> base;
  VRefPtr<VDBLanguageContext> other = NewProcess(engine, base);
  ASSERT_EQ(Run({"a:=#195(\"<>shared\")", "b:=#195(\"\xe2\x97\x8ashared\")", "c:=#195(\"mine\")"}, other.Get()), 0);
  const double three = double(Sql("T4", "F4=3").size());
  EXPECT_EQ(Number("a", other.Get()), three);
  EXPECT_EQ(Number("b", other.Get()), three);
  EXPECT_EQ(Number("c", other.Get()), 0);
}

}  // namespace
}  // namespace q7::test
