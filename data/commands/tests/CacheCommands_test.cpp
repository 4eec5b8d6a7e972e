// The cache, weight, lock and diagnostics commands: weights as stored, the cache size and
// the amount freed at once, and objects whose JSON text jq reads.
#include "data/commands/tests/DataCommandsFixture.h"
#include "language/values/conversions/CellConversions.h"

namespace q7::test {
namespace {

using namespace vkit;

class CacheCommands : public DataCommandsFixture {
 protected:
  // What jq prints for a filter over the JSON text of a process variable.
  std::string Jq(const char* variable, const char* filter) {
    const champvar* v = Variable(variable);
    VString text;
    if (v) CVToString(*v, text);
    const std::string path = fShop.Path("value.json");
    FILE* f = fopen(path.c_str(), "w");
    fputs(text.ToUTF8().c_str(), f);
    fclose(f);
    return Shell(std::string("jq -c '") + filter + "' '" + path + "' 2>&1");
  }
};

TEST_F(CacheCommands, WeightsAsStored) {
  struct Case {
    const char* set;
    const char* get;
    double stored;
  } cases[] = {
      {"#1400(`2.0`;0)", "#1426(`2.0`)", 1500},   {"#1400(`2.0`;-1)", "#1426(`2.0`)", 0},
      {"#1400(`2.0`;7)", "#1426(`2.0`)", 1507},   {"#1429(`2.0`;3)", "#1426(`2.0`)", 1510},
      {"#1425(`2.0`;-1)", "#1428(`2.0`)", 0},     {"#1431(`2.0`;-4)", "#1428(`2.0`)", -4},
      {"#1401(`2.2`;10)", "#1427(`2.2`)", 1510},  {"#1430(`2.2`;-10)", "#1427(`2.2`)", 1500},
      {"#1401(`2.3`;0)", "#1427(`2.1`)", 0},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Run({c.set, std::string("w:=") + c.get}), 0) << c.set;
    EXPECT_EQ(Number("w"), c.stored) << c.set;
  }
}

TEST_F(CacheCommands, ObjectsReadByJq) {
  ASSERT_EQ(Run({"#1399(102400000)", "size:=#1432", "info:=#1217(#1402)", "measures:=#1217(#1314)",
                 "#242(`2.0`;5)", "locks:=#1217(#1316(`2.0`))", "logged:=#1217(#1308)", "keys:=#1217(#1309)",
                 "marker:=#1217(#1315(`2.0`))", "frag:=#1127(`2.0`)", "#933(\"anything\")"}),
            0);
  EXPECT_EQ(Number("size"), 102400000);  // a whole number of KiB
  EXPECT_EQ(Jq("info", ".minimumToFree"), "10240000\n");
  EXPECT_EQ(Jq("info", ".databases | length"), "1\n");
  EXPECT_EQ(Jq("measures", "[.tables[] | .records]"), "[20,60,0,200]\n");
  EXPECT_EQ(Jq("locks", "[.records[] | .record]"), "[5]\n");
  EXPECT_EQ(Jq("logged", ".tables"), "[]\n");
  EXPECT_EQ(Jq("keys", "type"), "\"object\"\n");
  EXPECT_EQ(Jq("marker", "."), "{\"__$SELECTION\":true,\"__$TABLE\":2}\n");
  EXPECT_EQ(Number("frag"), 0);
}

}  // namespace
}  // namespace q7::test
