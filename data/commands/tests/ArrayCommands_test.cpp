// Sets and selections made from arrays and back: duplicates, real elements, element 0, the
// Boolean form; and the user set copied to and from named sets.
#include "data/commands/tests/DataCommandsFixture.h"

namespace q7::test {
namespace {

using namespace vkit;

class ArrayCommands : public DataCommandsFixture {};

// The array [x, 5, 3, 5]: a set of {3, 5}, a selection 5, 3, 5; element 0 never counts;
// reals are truncated; a Boolean array names records by index, element 0 included.
TEST_F(ArrayCommands, ArraysBecomeSetsAndSelections) {
  struct Case {
    std::vector<std::string> fill;
    std::vector<sLONG> set, selection;
  } cases[] = {
      {{"#221(a;3)", "a{0}:=9", "a{1}:=5", "a{2}:=3", "a{3}:=5"}, {3, 5}, {5, 3, 5}},
      {{"#219(a;2)", "a{1}:=7.9", "a{2}:=0.2"}, {0, 7}, {7, 0}},
      {{"#223(a;4)", "a{0}:=(1=1)", "a{3}:=(1=1)"}, {0, 3}, {0, 3}},
      {{"#221(a;0)", "a{0}:=4"}, {}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = c.fill;
    lines.insert(lines.end(), {"#641(`4.0`;a;\"s\")", "#640(`4.0`;a)", "#640(`4.0`;a;\"named\")"});
    ASSERT_EQ(Run(lines), 0) << c.fill[0];
    EXPECT_EQ(Records(Set("s").Get()), c.set) << c.fill[0];
    EXPECT_EQ(Selection(kKinds), c.selection) << c.fill[0];
    All(kKinds);
    ASSERT_EQ(Run({"#332(\"named\")"}), 0);
    EXPECT_EQ(Selection(kKinds), c.selection) << c.fill[0];
  }
  // Without a name the set is "UserSet"; an array of texts is no list of records (52).
  ASSERT_EQ(Run({"#221(b;1)", "b{1}:=8", "#641(`4.0`;b)"}), 0);
  EXPECT_EQ(Records(Set("UserSet").Get()), std::vector<sLONG>{8});
  EXPECT_EQ(Run({"#222(t;1)", "#641(`4.0`;t;\"s\")"}), 52);
}

// Back to arrays: record numbers in selection order with -1 in element 0, and a Boolean
// array as long as the table's record-number range.
TEST_F(ArrayCommands, SelectionsAndSetsBecomeArrays) {
  ASSERT_EQ(Run({"#1102(`4.0`;\"long = 11\")", "#647(`4.0`;all)", "#331(`4.0`;\"n\")",
                 "#116(`4.0`;\"s\")"}),
            0);
  All(kKinds);
  ASSERT_EQ(Run({"#647(`4.0`;named;\"n\")", "#646(bits;\"s\")", "size:=#274(bits)"}), 0);
  std::vector<sLONG> expected = Sql("T4", "F4=11");
  expected.insert(expected.begin(), -1);
  EXPECT_EQ(Longs("all"), expected);
  EXPECT_EQ(Longs("named"), expected);
  EXPECT_EQ(Number("size"), kKindsRecords - 1);
  const champvar* bits = Variable("bits");
  ASSERT_NE(bits, nullptr);
  std::vector<sLONG> on;
  for (sLONG k = 0; k <= bits->GetCount(); ++k)
    if (GetBoolFromArray(*bits, k)) on.push_back(k);
  EXPECT_EQ(on, Sql("T4", "F4=11"));
  EXPECT_EQ(Run({"#646(bits;\"none\")"}), 39);
  EXPECT_EQ(Run({"#647(`4.0`;x;\"none\")"}), -9977);
}

// The user set of a table: a named set copied into it (656), and back out (902).
TEST_F(ArrayCommands, UserSetToAndFromNamedSets) {
  ASSERT_EQ(Run({"#1102(`4.0`;\"long = 2\")", "#116(`4.0`;\"h\")", "#656(`4.0`;\"h\";*)", "ok1:=OK",
                 "#902(`4.0`;\"back\")", "ok2:=OK"}),
            0);
  EXPECT_EQ(Number("ok1"), 1);
  EXPECT_EQ(Number("ok2"), 1);
  EXPECT_EQ(Records(Set("back").Get()), Sql("T4", "F4=2"));
  VUserSet* user = fBase->GetTableContext(kKinds, true)->GetUserSet(false);
  ASSERT_NE(user, nullptr);
  EXPECT_FALSE(user->GetShowHighlighted());
  EXPECT_EQ(Run({"#656(`1.0`;\"h\")"}), 35);
  EXPECT_EQ(Run({"#656(`4.0`;\"none\")"}), 39);
}

}  // namespace
}  // namespace q7::test
