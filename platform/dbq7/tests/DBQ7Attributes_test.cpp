// Distinct values at attribute paths and distinct attribute paths of an object field,
// against what SQLite's own JSON functions find in the same data file.
#include <algorithm>
#include <regex>
#include <string>
#include <set>

#include "platform/dbq7/tests/DBQ7TestBase.h"

namespace vkit::test {
namespace {

// Rows of (JSON type, value) as "type:value" texts, the way plain SQL prints them.
std::vector<std::string> PlainSqlPairs(const std::string& file, const std::string& sql) {
  DBQ7Connection c;
  std::vector<std::string> out;
  if (c.Open(file, false, true) != VE_OK) return out;
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(c.Get(), sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sqlite3_errmsg(c.Get()) << " in " << sql;
    return out;
  }
  while (sqlite3_step(s) == SQLITE_ROW) {
    auto text = [&](int i) { return std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, i))); };
    out.push_back(text(0) + ":" + (sqlite3_column_type(s, 1) == SQLITE_FLOAT || sqlite3_column_type(s, 1) == SQLITE_INTEGER
                                       ? std::to_string(sqlite3_column_double(s, 1))
                                       : text(1)));
  }
  sqlite3_finalize(s);
  return out;
}

class AttributesTest : public DBQ7Test {
 protected:
  void SetUp() override {
    DBQ7Test::SetUp();
    const char* objects[] = {
        R"({"name":"ann","age":31,"tags":["a","b"],"address":{"city":"lyon","zip":"69001"},"vip":true})",
        R"({"name":"bob","age":25.5,"tags":["b","c"],"address":{"city":"paris"},"lines":[{"sku":"x1","qty":2},{"sku":"x2","qty":2}]})",
        R"({"name":"ann","age":31,"tags":[],"vip":false,"lines":[{"sku":"x1"},5],"odd key":{"n":1}})",
        R"({"name":"cid","age":"unknown","address":null,"tags":"a"})",
        R"([{"name":"not an object"}])",
        nullptr,
        R"({"name":"dan","age":40})",
    };
    for (const char* o : objects) {
      VRefPtr<CDBQ7Record> r = AdoptRef(fKinds->NewRecord(fBC.Get()));
      if (o) {
        ASSERT_EQ(VE_OK, r->SetString(kObject, VString(o)));
      }
      ASSERT_EQ(VE_OK, r->Save());
    }
    VError err = VE_OK;
    fAll = AdoptRef(fKinds->AllRecords(fBC.Get(), &err));
    ASSERT_TRUE(fAll);
    // The last record stays out of the selection.
    fAll->RemoveNthRecord(fAll->CountRecordsInSelection());
  }
  std::vector<std::string> Values(const char* path) {
    std::vector<VValueSinglePtr> values;
    EXPECT_EQ(VE_OK, fAll->GetDistinctAttributeValues(fKinds->GetNthField(kObject), VString(path), fBC.Get(), values))
        << path;
    std::vector<std::string> out;
    for (const auto& v : values) {
      switch (v->GetValueKind()) {
        case VK_BOOLEAN: out.push_back(v->GetBoolean() ? "true:1.000000" : "false:0.000000"); break;
        case VK_REAL: out.push_back((v->GetReal() == sLONG8(v->GetReal()) ? "integer:" : "real:") + std::to_string(v->GetReal())); break;
        default: out.push_back("text:" + static_cast<VString*>(v.get())->ToUTF8()); break;
      }
    }
    return out;
  }
  VRefPtr<CDBQ7Selection> fAll;
};

// The values at each path equal SELECT DISTINCT over json_extract and json_each, ordered
// booleans, numbers, then texts; null, objects and arrays are left out.
TEST_F(AttributesTest, DistinctValuesAtAPath) {
  const std::string scalar = "SELECT DISTINCT json_type(F15,'$P'), json_extract(F15,'$P') FROM T1 WHERE T1.rowid < 6 AND json_valid(F15)";
  const std::string element =
      "SELECT DISTINCT json_type(e.value,'$E'), json_extract(e.value,'$E') FROM T1, json_each(T1.F15,'$P') AS e"
      " WHERE T1.rowid < 6 AND json_valid(F15) AND json_type(F15,'$P')='array' AND e.type IN ('object','array')";
  const std::string itself = "SELECT DISTINCT e.type, e.value FROM T1, json_each(T1.F15,'$P') AS e"
                             " WHERE T1.rowid < 6 AND json_valid(F15) AND json_type(F15,'$P')='array'";
  struct Case {
    const char* path;
    std::string sql, p, e;
  } cases[] = {
      {"name", scalar, ".name", ""},
      {"age", scalar, ".age", ""},
      {"vip", scalar, ".vip", ""},
      {"address.city", scalar, ".address.city", ""},
      {"odd key.n", scalar, ".\"odd key\".n", ""},
      {"missing", scalar, ".missing", ""},
      {"tags[]", itself, ".tags", ""},
      {"lines[]", itself, ".lines", ""},
      {"lines[].sku", element, ".lines", ".sku"},
      {"lines[].qty", element, ".lines", ".qty"},
  };
  const std::string order =
      " ORDER BY CASE t WHEN 'false' THEN 0 WHEN 'true' THEN 1 WHEN 'integer' THEN 2 WHEN 'real' THEN 2 ELSE 3 END, v";
  for (const Case& c : cases) {
    std::string inner = c.sql;
    for (size_t at; (at = inner.find("$P")) != std::string::npos;) inner.replace(at, 2, "$" + c.p);
    for (size_t at; (at = inner.find("$E")) != std::string::npos;) inner.replace(at, 2, "$" + c.e);
    const std::string final = "WITH d(t, v) AS (" + inner + ") SELECT t, v FROM d"
                              " WHERE t IN ('true','false','integer','real','text')" + order;
    EXPECT_EQ(Values(c.path), PlainSqlPairs(Path("app.Q7D"), final)) << c.path;
  }
  // Spot checks of the oracle itself.
  EXPECT_EQ(Values("age"), (std::vector<std::string>{"real:25.500000", "integer:31.000000", "text:unknown"}));
  EXPECT_EQ(Values("lines[].sku"), (std::vector<std::string>{"text:x1", "text:x2"}));
  // A malformed path, and a field that is no object field.
  std::vector<VValueSinglePtr> values;
  EXPECT_EQ(VE_DBQ7_INVALID_QUERY,
            fAll->GetDistinctAttributeValues(fKinds->GetNthField(kObject), VString("a[]x"), fBC.Get(), values));
  EXPECT_EQ(VE_DBQ7_WRONG_FIELD,
            fAll->GetDistinctAttributeValues(fKinds->GetNthField(kName), VString("a"), fBC.Get(), values));
}

// The paths equal json_tree's full keys of the objects, array indexes written "[]".
TEST_F(AttributesTest, DistinctAttributePaths) {
  std::vector<VString> paths;
  ASSERT_EQ(VE_OK, fAll->GetDistinctAttributePaths(fKinds->GetNthField(kObject), fBC.Get(), paths));
  std::vector<std::string> got;
  for (const VString& p : paths) got.push_back(p.ToUTF8());
  std::set<std::string> expected;
  for (const std::string& row : PlainSqlPairs(Path("app.Q7D"),
                                              "SELECT 'k', t.fullkey FROM T1, json_tree(T1.F15) AS t WHERE T1.rowid < 6"
                                              " AND json_type(F15)='object' AND t.parent IS NOT NULL")) {
    std::string key = std::regex_replace(row.substr(4), std::regex("\\[[0-9]+\\]"), "[]");
    key.erase(std::remove(key.begin(), key.end(), '"'), key.end());
    expected.insert(key);
  }
  EXPECT_EQ(got, std::vector<std::string>(expected.begin(), expected.end()));
  EXPECT_EQ(std::count(got.begin(), got.end(), "lines[].sku"), 1);
  EXPECT_EQ(std::count(got.begin(), got.end(), "name"), 1);
  EXPECT_EQ(VE_DBQ7_WRONG_FIELD, fAll->GetDistinctAttributePaths(fKinds->GetNthField(kLong), fBC.Get(), paths));
}

}  // namespace
}  // namespace vkit::test
