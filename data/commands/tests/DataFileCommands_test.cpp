// The data file, its one segment and the journal of the running database.
#include "data/commands/tests/DataCommandsFixture.h"
#include "language/values/conversions/CellConversions.h"

namespace q7::test {
namespace {

class DataFileCommands : public DataCommandsFixture {
 protected:
  std::string Text(const char* name) {
    vkit::VString text;
    if (const champvar* v = Variable(name)) CVToString(*v, text);
    return text.ToUTF8();
  }
};

TEST_F(DataFileCommands, PathsOfTheRunningData) {
  ASSERT_EQ(Run({"data:=#490", "star:=#490(1;*)", "#527(segments)", "log:=#928", "logok:=OK",
                 "#361(1)", "seg:=OK"}),
            0);
  EXPECT_EQ(Text("data"), fShop.Path("app.Q7D"));
  EXPECT_EQ(Text("star"), fShop.Path("app.Q7D"));
  EXPECT_EQ(Text("log"), "");  // the test data file has no journal
  EXPECT_EQ(Number("logok"), 0);
  EXPECT_EQ(Number("seg"), 0);
  const champvar* segments = Variable("segments");
  ASSERT_TRUE(segments);
  EXPECT_EQ(segments->GetCount(), 1);
}

}  // namespace
}  // namespace q7::test
