// SAVE SET and LOAD SET: the bytes written (read with xxd), a set loaded back into its own
// table and into another, and files written by a Python script: the other byte order, the
// older form, and damaged files that load nothing.
#include <bit>
#include <filesystem>

#include "data/commands/tests/DataCommandsFixture.h"

namespace q7::test {
namespace {

using namespace vkit;

class SetFiles : public DataCommandsFixture {
 protected:
  std::string File(const std::string& name) { return fShop.Path(name.c_str()); }
  // Loads a file into a set of the table; OK afterwards.
  bool Load(const std::string& table, const std::string& file, const char* set) {
    Run({"#185(`" + table + ".0`;\"" + set + "\";\"" + File(file) + "\")"});
    return fContext->GetOKVariable();
  }
};

TEST_F(SetFiles, SavedSetLoadsBackIntoEitherTable) {
  ASSERT_EQ(Run({"#1102(`4.0`;\"long = 7\")"}), 0);
  ASSERT_TRUE(Table(kKinds)->GotoSelectedRecord(1, 0));  // record 104
  ASSERT_EQ(Run({"#116(`4.0`;\"s\")", "#184(\"s\";\"" + File("s.set") + "\")", "k:=OK"}), 0);
  EXPECT_EQ(Number("k"), 1);
  // Header big-endian (current record 104, bit count 0), then the magic, version 1 and the
  // reserved word in this machine's order.
  const bool little = std::endian::native == std::endian::little;
  EXPECT_EQ(Shell("xxd -p -l 16 '" + File("s.set") + "'"),
            little ? "00000068000000003730375101000000\n" : "00000068000000005137303700010000\n");
  ASSERT_TRUE(Load("4", "s.set", "back"));
  EXPECT_EQ(Records(Set("back").Get()), Sql("T4", "F4=7"));
  EXPECT_EQ(Set("back")->GetCurrentRecord(), 104);
  // The file does not name its table.
  ASSERT_TRUE(Load("1", "s.set", "other"));
  EXPECT_EQ(Set("other")->GetTableNumber(), kCustomers);
  EXPECT_EQ(Records(Set("other").Get()), Sql("T4", "F4=7"));
}

TEST_F(SetFiles, FilesOfOtherWriters) {
  ASSERT_EQ(Shell("python3 '" Q7_TEST_DATA_DIR "/set_files.py' '" + File("") + "' && echo done"), "done\n");
  struct Case {
    const char* file;
    bool ok;
    std::vector<sLONG> records;
    sLONG current;
  } cases[] = {
      {"other.set", true, {1, 3, 70}, 5},   {"old.set", true, {0, 9, 79}, 2}, {"oldempty.set", true, {}, -1},
      {"short.set", false, {}, 0},          {"past.set", false, {}, 0},       {"badmagic.set", false, {}, 0},
      {"version2.set", false, {}, 0},       {"words.set", false, {}, 0},      {"negative.set", false, {}, 0},
      {"missing.set", false, {}, 0},
  };
  for (const Case& c : cases) {
    const std::string name = std::string("set_") + c.file;
    EXPECT_EQ(Load("4", c.file, name.c_str()), c.ok) << c.file;
    VRefPtr<VNamedSet> set = Set(name.c_str());
    EXPECT_EQ(bool(set), c.ok) << c.file;
    if (set) {
      EXPECT_EQ(Records(set.Get()), c.records) << c.file;
      EXPECT_EQ(set->GetCurrentRecord(), c.current) << c.file;
    }
  }
}

// Saving a set that does not exist writes nothing and is a failure (OK 0, error 39).
TEST_F(SetFiles, SavingAMissingSetFails) {
  EXPECT_EQ(Run({"#184(\"none\";\"" + File("none.set") + "\")"}), 39);
  EXPECT_FALSE(fContext->GetOKVariable());
  EXPECT_FALSE(std::filesystem::exists(File("none.set")));
}

}  // namespace
}  // namespace q7::test
