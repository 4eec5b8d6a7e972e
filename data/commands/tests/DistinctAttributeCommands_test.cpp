// Distinct attribute paths (1395) and distinct values at a path (1397) of the object field
// of Kinds over a selection, against sqlite3's JSON functions on the same data file.
#include <regex>
#include <set>

#include "data/commands/tests/DataCommandsFixture.h"

namespace q7::test {
namespace {

using namespace vkit;

class DistinctAttributeCommands : public DataCommandsFixture {
 protected:
  enum : sWORD { kObjectField = 16 };
  void SetUp() override {
    VRefPtr<CDBQ7Context> engine = AdoptRef(fShop.Base()->NewContext());
    VRefPtr<CDBQ7BaseContext> bc = AdoptRef(engine->RetainDataBaseContext(fShop.Base()));
    CDBQ7Table* kinds = fShop.Base()->GetTable(kKinds);
    const char* objects[] = {
        R"({"name":"ann","age":31,"tags":["a","b"],"address":{"city":"lyon"}})",
        R"({"name":"bob","age":25.5,"tags":["c"],"lines":[{"sku":"x1"},{"sku":"x2"}]})",
        R"({"name":"ann","vip":true})",
        R"({"name":"zed","age":7})",
    };
    // Records 0..3 get the objects; record 4 (kept out of the selection below) the last.
    for (sLONG r = 0; r < 5; ++r) {
      VRefPtr<CDBQ7Record> record = AdoptRef(kinds->LoadRecord(r, DBQ7_ReadWrite, bc.Get()));
      ASSERT_TRUE(record);
      ASSERT_EQ(VE_OK, record->SetString(kObjectField, VString(objects[r < 4 ? r : 3])));
      ASSERT_EQ(VE_OK, record->Save());
    }
    ASSERT_EQ(Run({"#1102(`4.0`;\"long < 4\")"}), 0);  // records 0..3, 97..100, 194..197
  }
  // Elements 1..n of a text array variable.
  std::vector<std::string> Texts(const char* name) {
    std::vector<std::string> out;
    for (sLONG i = 1; i <= Variable(name)->GetCount(); ++i) {
      Run({"e:=" + std::string(name) + "{" + std::to_string(i) + "}"});
      out.push_back(Format(*Variable("e")));
    }
    return out;
  }
  std::vector<std::string> SqlLines(const std::string& sql) {
    std::istringstream in(Sqlite3(fShop.Path("app.Q7D"), sql));
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
};

TEST_F(DistinctAttributeCommands, PathsOverTheSelection) {
  ASSERT_EQ(Run({"#1395(`4.16`;p)", "ok:=OK"}), 0);
  EXPECT_EQ(Number("ok"), 1);
  std::set<std::string> expected;
  for (const std::string& key : SqlLines("SELECT t.fullkey FROM T4, json_tree(T4.F16) AS t WHERE T4.F4 < 4"
                                         " AND json_type(T4.F16)='object' AND t.parent IS NOT NULL"))
    expected.insert(std::regex_replace(key.substr(2), std::regex("\\[[0-9]+\\]"), "[]"));
  EXPECT_EQ(Texts("p"), std::vector<std::string>(expected.begin(), expected.end()));
  EXPECT_NE(Run({"#1395(`4.4`;p)"}), 0);  // not an object field: the engine's error
}

// Texts into a new text array (numbers as texts); an existing real array keeps its kind
// and takes the numbers only.
TEST_F(DistinctAttributeCommands, ValuesAtAPath) {
  struct Case {
    const char* path;
    std::string sql;
  } cases[] = {
      {"name", "SELECT DISTINCT json_extract(F16,'$.name') FROM T4 WHERE F4 < 4 AND json_type(F16,'$.name')='text' ORDER BY 1"},
      {"tags[]", "SELECT DISTINCT e.value FROM T4, json_each(T4.F16,'$.tags') AS e WHERE T4.F4 < 4 ORDER BY 1"},
      {"lines[].sku", "SELECT DISTINCT json_extract(e.value,'$.sku') FROM T4, json_each(T4.F16,'$.lines') AS e"
                      " WHERE T4.F4 < 4 ORDER BY 1"},
      {"address.city", "SELECT DISTINCT json_extract(F16,'$.address.city') FROM T4 WHERE F4 < 4"
                       " AND json_extract(F16,'$.address.city') IS NOT NULL ORDER BY 1"},
      {"missing", "SELECT 1 WHERE 0"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Run({"#1397(`4.16`;\"" + std::string(c.path) + "\";v)", "ok:=OK"}), 0) << c.path;
    EXPECT_EQ(Number("ok"), 1) << c.path;
    EXPECT_EQ(Texts("v"), SqlLines(c.sql)) << c.path;
  }
  ASSERT_EQ(Run({"#1397(`4.16`;\"age\";t)", "#219(r;0)", "#1397(`4.16`;\"age\";r)"}), 0);
  EXPECT_EQ(Texts("t"), (std::vector<std::string>{"7", "25.5", "31"}));
  EXPECT_EQ(Variable("r")->GetKind(), kCV_ArrayReal);
  std::vector<sLONG> ages;
  for (const std::string& line :
       SqlLines("SELECT DISTINCT json_extract(F16,'$.age') FROM T4 WHERE F4 < 4 AND json_extract(F16,'$.age') IS NOT NULL ORDER BY 1"))
    ages.push_back(sLONG(std::stod(line)));
  std::vector<sLONG> got = Longs("r");
  got.erase(got.begin());
  EXPECT_EQ(got, ages);
  // A malformed path is the engine's error.
  EXPECT_NE(Run({"#1397(`4.16`;\"a[]x\";v)"}), 0);
}

}  // namespace
}  // namespace q7::test
