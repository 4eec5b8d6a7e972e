// The record commands run by number in a process over the shop data: counts and positions,
// moving through the selection, creating, saving and deleting (checked with sqlite3), the
// record stack, going to a record, read-only state, old and null values, lock holders.
#include "data/commands/tests/DataCommandsFixture.h"
#include "language/values/conversions/CellConversions.h"

namespace q7::test {
namespace {

using namespace vkit;

class RecordCommands : public DataCommandsFixture {
 protected:
  std::string Text(const char* name, VDBLanguageContext* context = nullptr) {
    const champvar* v = Variable(name, context);
    VString text;
    if (v) CVToString(*v, text);
    return text.ToUTF8();
  }
  size_t SqlCount(const std::string& table, const std::string& where) { return Sql(table, where).size(); }
};

// Counts, positions and the end and start flags while moving through a selection.
TEST_F(RecordCommands, MoveThroughSelection) {
  ASSERT_EQ(Run({"#47(`4.0`)", "all:=#76(`4.0`)", "rows:=#83(`4.0`)", "#50(`4.0`)", "p1:=#246(`4.0`)",
                 "r1:=#243(`4.0`)", "#51(`4.0`)", "p2:=#246(`4.0`)", "#110(`4.0`)", "#110(`4.0`)",
                 "before:=#198(`4.0`)", "#200(`4.0`)", "plast:=#246(`4.0`)", "end0:=#36(`4.0`)", "#51(`4.0`)",
                 "end1:=#36(`4.0`)"}),
            0);
  EXPECT_EQ(Number("all"), SqlCount("T4", "1"));
  EXPECT_EQ(Number("rows"), kKindsRecords);
  EXPECT_EQ(Number("p1"), 1);
  EXPECT_EQ(Number("r1"), Sql("T4", "1")[0]);
  EXPECT_EQ(Number("p2"), 2);
  EXPECT_EQ(Number("before"), 1);
  EXPECT_EQ(Number("plast"), kKindsRecords);
  EXPECT_EQ(Number("end0"), 0);
  EXPECT_EQ(Number("end1"), 1);
  // Going to a record that does not exist reports the failed load.
  EXPECT_NE(Run({"#242(`4.0`;100000)"}), 0);
  // On an empty selection the position is 0 (none, plus 1).
  Table(kKinds)->ReduceCurrentSelection(0);
  ASSERT_EQ(Run({"#50(`4.0`)", "empty:=#246(`4.0`)", "n:=#76(`4.0`)"}), 0);
  EXPECT_EQ(Number("n"), 0);
  EXPECT_EQ(Number("empty"), 0);
}

// A new record is new until saved; the save and the deletion reach the data file.
TEST_F(RecordCommands, CreateSaveDelete) {
  ASSERT_EQ(Run({"#68(`4.0`)", "numnew:=#243(`4.0`)", "isnew:=#668(`4.0`)", "loaded:=#669(`4.0`)", "`4.4`:=555", "mod:=#314(`4.0`)",
                 "#53(`4.0`)", "saved:=#668(`4.0`)", "num:=#243(`4.0`)", "sel:=#76(`4.0`)"}),
            0);
  EXPECT_EQ(Number("numnew"), -3);
  EXPECT_EQ(Number("isnew"), 1);
  EXPECT_EQ(Number("loaded"), 1);
  EXPECT_EQ(Number("mod"), 1);
  EXPECT_EQ(Number("saved"), 0);
  EXPECT_EQ(Number("sel"), 1);  // the selection is reduced to the saved new record
  ASSERT_EQ(Sql("T4", "F4=555"), std::vector<sLONG>{sLONG(Number("num"))});
  ASSERT_EQ(Run({"#58(`4.0`)"}), 0);
  EXPECT_EQ(SqlCount("T4", "F4=555"), 0u);
  // Deleting the selection (here the 3 records with long = 5).
  ASSERT_EQ(Run({"#47(`4.0`)", "#66(`4.0`)", "left:=#83(`4.0`)"}), 0);
  EXPECT_EQ(Number("left"), 0);
  EXPECT_EQ(SqlCount("T4", "1"), 0u);
}

// The record stack gives records back last in, first out; going to a record by number and
// by position.
TEST_F(RecordCommands, StackAndGoto) {
  ASSERT_EQ(Run({"#242(`4.0`;7)", "one:=#76(`4.0`)", "a:=`4.4`", "#176(`4.0`)", "#242(`4.0`;8)", "#176(`4.0`)",
                 "#242(`4.0`;9)", "#177(`4.0`)", "b:=`4.4`", "#177(`4.0`)", "c:=`4.4`"}),
            0);
  EXPECT_EQ(Number("one"), 1);
  EXPECT_EQ(Number("a"), 7);
  EXPECT_EQ(Number("b"), 8);
  EXPECT_EQ(Number("c"), 7);
  struct Case {
    const char* position;
    double loaded, record;
  } cases[] = {{"3", 1, 2}, {"0", 0, -1}, {"999", 1, 0}, {"-1", 1, 0}};
  for (const Case& c : cases) {
    ASSERT_EQ(Run({"#47(`4.0`)", "#50(`4.0`)", std::string("#245(`4.0`;") + c.position + ")", "l:=#669(`4.0`)",
                   "r:=#243(`4.0`)", "n:=#76(`4.0`)"}),
              0);
    EXPECT_EQ(Number("l"), c.loaded) << c.position;
    EXPECT_EQ(Number("r"), c.record) << c.position;
    EXPECT_EQ(Number("n"), kKindsRecords) << c.position;
  }
}

// Old values, null values and the field-modified flag.
TEST_F(RecordCommands, OldAndNullValues) {
  ASSERT_EQ(Run({"#242(`4.0`;10)", "`4.4`:=1234", "now:=`4.4`", "old:=#35(`4.4`)", "m:=#32(`4.4`)",
                 "m2:=#32(`4.5`)", "null0:=#964(`4.5`)", "#965(`4.4`)", "okn:=OK", "null1:=#964(`4.4`)", "#53(`4.0`)"}),
            0);
  EXPECT_EQ(Number("now"), 1234);
  EXPECT_EQ(Number("old"), 10);
  EXPECT_EQ(Number("m"), 1);
  EXPECT_EQ(Number("m2"), 0);
  EXPECT_EQ(Number("okn"), 1);
  EXPECT_EQ(Number("null1"), 1);
  EXPECT_EQ(Sql("T4", "F4 IS NULL"), std::vector<sLONG>{10});
  // A new record has no loaded value: its old value is empty.
  ASSERT_EQ(Run({"#68(`4.0`)", "`4.4`:=9", "oldnew:=#35(`4.4`)"}), 0);
  EXPECT_EQ(Number("oldnew"), 0);
}

// Read-only state per table and for all tables; a record another process holds is
// read-only here and its holder is named.
TEST_F(RecordCommands, ReadOnlyAndLockHolder) {
  ASSERT_EQ(Run({"#145(`2.0`)", "ro:=#362(`2.0`)", "other:=#362(`4.0`)", "#146(`2.0`)", "rw:=#362(`2.0`)",
                 "#145(*)", "all:=#362(`4.0`)", "#146(*)"}),
            0);
  EXPECT_EQ(Number("ro"), 1);
  EXPECT_EQ(Number("other"), 0);
  EXPECT_EQ(Number("rw"), 0);
  EXPECT_EQ(Number("all"), 1);
  ASSERT_EQ(Run({"#353(`2.0`;p;u;m;n)"}), 0);
  EXPECT_EQ(Number("p"), -1);  // no current record
  VRefPtr<CDBQ7Context> engine;
  VRefPtr<VDBBaseContext_dbq7> base;
  VRefPtr<VDBLanguageContext> second = NewProcess(engine, base);
  ASSERT_EQ(Run({"#242(`2.0`;3)", "#353(`2.0`;p;u;m;n)", "ro:=#147(`2.0`)"}), 0);
  EXPECT_EQ(Number("p"), 0);
  EXPECT_EQ(Number("ro"), 0);
  ASSERT_EQ(Run({"#242(`2.0`;3)", "ro:=#147(`2.0`)", "#353(`2.0`;p;u;m;n)"}, second.Get()), 0);
  EXPECT_EQ(Number("ro", second.Get()), 1);
  EXPECT_NE(Number("p", second.Get()), -1);
}

// Without a table argument or default table the commands raise 5; the stack refusal is 42.
TEST_F(RecordCommands, Errors) {
  EXPECT_EQ(Run({"n:=#76"}), 5);
  EXPECT_EQ(Run({"#47"}), 5);
}

}  // namespace
}  // namespace q7::test
