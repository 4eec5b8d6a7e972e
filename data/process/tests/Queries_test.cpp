// Queries by lines, sorts and statistics through a process's table context, on a data
// file of a few thousand records made through the engine, each answer checked against
// the sqlite3 tool asking the same question in plain SQL of the same file.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "data/language/VNamedSelection.h"
#include "data/language/VNamedSet.h"
#include "data/process/DataServices.h"
#include "data/process/ProcessSets.h"
#include "data/process/QueryConversions.h"
#include "data/process/tests/KindsSuite.h"
#include "data/tests/ShopStructure.h"
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/VDataSource.h"
#include "language/values/arrays/ArrayStorage.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/pointers/VQ7Pointer.h"
#include "language/values/variables/TokenNames.h"
#include "language/values/conversions/CellConversions.h"
#include "platform/bedrock/values/VLong.h"
#include "platform/dbq7/CDBQ7Set.h"

namespace q7::test {
namespace {

using namespace vkit;

// Fields of the table "Kinds" used here.
enum : sWORD { kBool = 1, kLong = 4, kLong8 = 5, kReal = 6, kAlpha = 10, kText = 12, kObject = 16 };
constexpr int kRecords = 3000;

// A value cell built for one line, freed with the test.
struct Cell {
  Cell() { BuildEmptyCV(kCV_Null, 0, c); }
  ~Cell() { DisposeCV(c); }
  champvar c;
};

struct Line {
  sWORD field;
  uint8_t comparison;
  uint8_t conjunction;
  std::function<void(champvar&)> value;
  std::vector<VString> path = {};
};
auto Long(sLONG v) { return [v](champvar& c) { BuildEmptyCV(kCV_Long, 0, c); c.SetLong(v); }; }
auto Real(double v) { return [v](champvar& c) { BuildEmptyCV(kCV_Real, 0, c); c.SetReal(v); }; }
auto Bool(bool v) { return [v](champvar& c) { BuildEmptyCV(kCV_Boolean, 0, c); c.SetBool(v); }; }
auto Text(const char* v) { return [v](champvar& c) { VStringToCV(VString(v), c); }; }
auto Date(short y, short m, short d) {
  return [=](champvar& c) { BuildEmptyCV(kCV_Date, 0, c); c.SetDate(datum{d, m, y}); };
}
auto Null() { return [](champvar& c) { BuildEmptyCV(kCV_Null, 0, c); }; }

class Queries : public KindsSuite<Queries> {
 public:
  static void FillKinds(CDBQ7Table* kinds, CDBQ7BaseContext* bc) {
    const char* words[] = {"alpha", "beta", "gamma", "delta", "alphabet", "betamax", "omega", "Gamma ray"};
    const char* texts[] = {"red fox", "brown dog", "quick red hen", "lazy fox jumps", "foxes"};
    for (int i = 0; i < kRecords; ++i) {
      VRefPtr<CDBQ7Record> r = AdoptRef(kinds->NewRecord(bc));
      r->SetBoolean(kBool, i % 3 == 0);
      if (i % 50 == 7) r->SetNull(kLong);
      else r->SetLong(kLong, i % 97);
      r->SetLong8(kLong8, sLONG8(i) * 7919);
      r->SetReal(kReal, (i * 37 % 1000) / 10.0);
      std::string alpha = words[i % 8];
      if (i % 3) alpha += "x" + std::to_string(i % 4);
      if (i % 40 == 11) r->SetNull(kAlpha);
      else r->SetString(kAlpha, VString(alpha.c_str()));
      r->SetString(kText, VString(texts[i % 5]));
      // Objects: numbers, texts, arrays of objects and of numbers, dates as JSON texts
      // (some with a time); a few records hold no JSON or a null field.
      const std::string object =
          "{\"n\":" + std::to_string(i % 10) + (i % 9 == 4 ? "" : ",\"name\":\"" + std::string(words[i % 8]) + "\"") +
          ",\"tags\":[{\"k\":" + std::to_string(i % 4) + "},{\"k\":" + std::to_string(i % 7) + "}],\"list\":[" +
          std::to_string(i % 5) + "," + std::to_string(i % 3) + "],\"d\":\"2020-03-" + (i % 10 < 9 ? "0" : "") +
          std::to_string(1 + i % 10) + (i % 4 == 1 ? "T10:30:00.000Z" : "T00:00:00.000Z") + "\"}";
      if (i % 100 == 3) r->SetNull(kObject);
      else r->SetString(kObject, VString(i % 100 == 5 ? "not json" : object.c_str()));
      ASSERT_EQ(VE_OK, r->Save());
    }
  }

 protected:
  static double SqlNumber(const std::string& select, const std::string& where) {
    return std::stod(Sqlite3(fShop->Path("app.Q7D"), "SELECT " + select + " FROM T4 WHERE " + where));
  }
  static std::vector<sLONG> Records(const CDBQ7Selection* s) {
    return s ? s->GetRecords() : std::vector<sLONG>{};
  }
  static void Fill(VQueryLines& lines, const std::vector<Line>& spec) {
    for (const Line& l : spec) {
      Cell v;
      l.value(v.c);
      ASSERT_TRUE(lines.Add(fShop->Table(kKinds), l.field, l.comparison, l.conjunction, v.c, &l.path));
    }
  }
  // Runs the lines in the process's table context under its settings.
  bool Query(const std::vector<Line>& spec) {
    VQueryLines lines;
    Fill(lines, spec);
    return fProcess.Table(kKinds)->Query(fProcess.fLanguage.Get(), lines, Settings());
  }
  VQuerySettings& Settings() { return fProcess.fBase->GetQuerySettings(); }
};

TEST_F(Queries, LinesFindWhatPlainSqlFinds) {
  struct Case {
    const char* name;
    std::vector<Line> lines;
    std::string sql;
  };
  const std::vector<Case> cases = {
      {"equal", {{kLong, kQueryEqual, 0, Long(42)}}, "F4=42"},
      {"not equal leaves nulls out", {{kLong, kQueryNotEqual, 0, Long(42)}}, "F4<>42"},
      {"greater", {{kLong, kQueryGreater, 0, Long(90)}}, "F4>90"},
      {"greater or equal", {{kReal, kQueryGreaterOrEqual, 0, Real(95.5)}}, "F6>=95.5"},
      {"lower", {{kLong8, kQueryLower, 0, Long(80000)}}, "F5<80000"},
      {"lower or equal", {{kReal, kQueryLowerOrEqual, 0, Real(1.2)}}, "F6<=1.2"},
      {"boolean", {{kBool, kQueryEqual, 0, Bool(true)}}, "F1=1"},
      {"text ignores case", {{kAlpha, kQueryEqual, 0, Text("GAMMA")}}, "F10 COLLATE NOCASE='gamma'"},
      {"text lower than", {{kAlpha, kQueryLower, 0, Text("beta")}}, "F10 COLLATE NOCASE<'beta'"},
      {"@ at the end", {{kAlpha, kQueryEqual, 0, Text("alph@")}}, "F10 LIKE 'alph%'"},
      {"@ at the start", {{kAlpha, kQueryEqual, 0, Text("@x2")}}, "F10 LIKE '%x2'"},
      {"@ in the middle", {{kAlpha, kQueryEqual, 0, Text("g@x2")}}, "F10 LIKE 'g%x2'"},
      {"@ not equal", {{kAlpha, kQueryNotEqual, 0, Text("@ta@")}}, "F10 NOT LIKE '%ta%'"},
      {"contains", {{kAlpha, kQueryContains, 0, Text("max")}}, "F10 LIKE '%max%'"},
      {"does not contain", {{kAlpha, kQueryNotContains, 0, Text("ta")}}, "F10 NOT LIKE '%ta%'"},
      {"contains on a number is equality", {{kLong, kQueryContains, 0, Long(5)}}, "F4=5"},
      {"keyword", {{kText, kQueryKeyword, 0, Text("fox")}}, "(' '||F12||' ') LIKE '% fox %'"},
      {"equal to null", {{kLong, kQueryEqual, 0, Null()}}, "F4 IS NULL"},
      {"not equal to null", {{kAlpha, kQueryNotEqual, 0, Null()}}, "F10 IS NOT NULL"},
      {"and", {{kLong, kQueryGreater, 0, Long(50)}, {kBool, kQueryEqual, kQueryAnd, Bool(true)}}, "F4>50 AND F1=1"},
      {"first line and adds nothing",
       {{kLong, kQueryLower, kQueryAnd, Long(3)}, {kReal, kQueryGreater, kQueryAnd, Real(50)}}, "F4<3 AND F6>50"},
      {"or", {{kLong, kQueryEqual, 0, Long(1)}, {kAlpha, kQueryEqual, kQueryOr, Text("omega")}},
       "F4=1 OR F10 COLLATE NOCASE='omega'"},
      {"except", {{kAlpha, kQueryEqual, 0, Text("beta@")}, {kLong, kQueryGreater, kQueryExcept, Long(10)}},
       "F10 LIKE 'beta%' AND NOT coalesce(F4>10,0)"},
      {"left to right", {{kLong, kQueryGreater, 0, Long(50)}, {kAlpha, kQueryEqual, kQueryAnd, Text("delta@")},
                         {kBool, kQueryEqual, kQueryOr, Bool(true)}},
       "(F4>50 AND F10 LIKE 'delta%') OR F1=1"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Query(c.lines)) << c.name;
    const std::vector<sLONG> expected = Sql(c.sql);
    EXPECT_FALSE(expected.empty()) << c.name;  // every case asks a question with answers
    EXPECT_EQ(Records(Kinds()->GetDBQ7Selection()), expected) << c.name;
    // The first record found is current.
    EXPECT_EQ(Kinds()->GetCurrentLoadedRecordNumber(), expected.empty() ? -1 : expected[0]) << c.name;
  }
}

// Lines the engine cannot be given: nothing is searched, the answer is empty, false.
TEST_F(Queries, LinesThatDoNotConvertFindNothing) {
  Kinds()->AllRecords(0);
  ASSERT_EQ(Kinds()->CountSelectedRecords(), kRecords);
  const std::vector<std::vector<Line>> bad = {
      {{kLong, kQueryNone, 0, Long(1)}},
      {{kLong, 9, 0, Long(1)}},
      {{kLong, kQueryEqual, 7, Long(1)}},
      {{99, kQueryEqual, 0, Long(1)}},
      {{kLong, kQueryEqual, 0, Text("not a number")}},  // the engine refuses the value's kind
  };
  for (const auto& lines : bad) {
    EXPECT_FALSE(Query(lines));
    EXPECT_EQ(Kinds()->CountSelectedRecords(), 0);
    EXPECT_FALSE(Kinds()->IsCurrentRecordLoaded());
  }
  // A path that is no path: nothing is searched.
  EXPECT_FALSE(Query({{kObject, kQueryEqual, 0, Long(1), {VString("a"), VString("")}}}));
  EXPECT_FALSE(Query({{kObject, kQueryEqual, 0, Long(1), {VString("a[]"), VString("b[]")}}}));
  EXPECT_FALSE(Query({{kLong, kQueryEqual, 0, Long(1), {VString("a")}}}));  // no object field
  EXPECT_EQ(Kinds()->CountSelectedRecords(), 0);
}

// Values inside object fields, by attribute path, each path a bound value.
TEST_F(Queries, AttributePathsFindWhatPlainSqlFinds) {
  fProcess.fLanguage->SetLocalDates(false);  // pure dates are UTC days
  const auto at = [](const char* path) {
    return std::string("json_extract(CASE WHEN json_valid(F16) THEN F16 END,'$.") + path + "')";
  };
  const auto any = [](const char* array, const std::string& condition) {
    return std::string("EXISTS (SELECT 1 FROM json_each(CASE WHEN json_valid(F16) THEN F16 END,'$.") + array +
           "') AS e WHERE " + condition + ")";
  };
  const auto P = [](std::initializer_list<const char*> parts) {
    std::vector<VString> out;
    for (const char* p : parts) out.emplace_back(p);
    return out;
  };
  struct Case {
    const char* name;
    std::vector<Line> lines;
    std::string sql;
  };
  const std::vector<Case> cases = {
      {"number", {{kObject, kQueryEqual, 0, Long(3), P({"n"})}}, at("n") + "=3"},
      {"greater", {{kObject, kQueryGreater, 0, Real(7.5), P({"n"})}}, at("n") + ">7.5"},
      {"text with @", {{kObject, kQueryEqual, 0, Text("BE@"), P({"name"})}}, at("name") + " LIKE 'be%'"},
      {"missing is null", {{kObject, kQueryEqual, 0, Null(), P({"name"})}}, at("name") + " IS NULL"},
      {"an element", {{kObject, kQueryEqual, 0, Long(5), P({"tags[1]", "k"})}}, at("tags[1].k") + "=5"},
      {"any element of objects", {{kObject, kQueryEqual, 0, Long(3), P({"tags[]", "k"})}},
       any("tags", "json_extract(e.value,'$.k')=3")},
      {"any element of numbers", {{kObject, kQueryGreaterOrEqual, 0, Long(4), P({"list[]"})}},
       any("list", "e.value>=4")},
      {"date equal: the whole day", {{kObject, kQueryEqual, 0, Date(2020, 3, 5), P({"d"})}},
       at("d") + ">='2020-03-05T00:00:00.000Z' AND " + at("d") + "<'2020-03-06T00:00:00.000Z'"},
      {"date not equal: the rest and nothing",
       {{kObject, kQueryNotEqual, 0, Date(2020, 3, 5), P({"d"})}},
       at("d") + "<'2020-03-05T00:00:00.000Z' OR " + at("d") + ">='2020-03-06T00:00:00.000Z' OR " + at("d") +
           " IS NULL"},
      {"date greater: from the next day", {{kObject, kQueryGreater, 0, Date(2020, 3, 8), P({"d"})}},
       at("d") + ">='2020-03-09T00:00:00.000Z'"},
      {"date lower or equal: before the next day", {{kObject, kQueryLowerOrEqual, 0, Date(2020, 3, 2), P({"d"})}},
       at("d") + "<'2020-03-03T00:00:00.000Z'"},
      {"and a field", {{kObject, kQueryLower, 0, Long(2), P({"n"})}, {kLong, kQueryGreater, kQueryAnd, Long(80)}},
       at("n") + "<2 AND F4>80"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Query(c.lines)) << c.name;
    const std::vector<sLONG> expected = Sql(c.sql);
    EXPECT_FALSE(expected.empty()) << c.name;
    EXPECT_EQ(Records(Kinds()->GetDBQ7Selection()), expected) << c.name;
  }
  // A path is a name, never SQL: this one names no property.
  ASSERT_TRUE(Query({{kObject, kQueryNotEqual, 0, Long(1), P({"n') OR 1=1 OR ('"})}}));
  EXPECT_EQ(Kinds()->CountSelectedRecords(), 0);
}

// Arrays of each kind: the records whose field equals one of their values.
TEST_F(Queries, ArraysFindWhatPlainSqlFinds) {
  struct Case {
    const char* name;
    sWORD field;
    uint8_t kind;
    std::function<void(champvar&)> fill;
    std::string sql;
  };
  const std::vector<Case> cases = {
      {"longs", kLong, kCV_ArrayLong, [](champvar& a) { for (sLONG v : {96, 3, 42}) AddLongToArray(a, v); }, "F4 IN (3,42,96)"},
      {"reals", kReal, kCV_ArrayReal, [](champvar& a) { for (double v : {12.3, 45.6}) AddRealToArray(a, v); },
       "F6 IN (12.3,45.6)"},
      {"64-bit integers", kLong8, kCV_ArrayLong8, [](champvar& a) { for (sLONG8 v : {7919, 79190}) AddLong8ToArray(a, v); },
       "F5 IN (7919,79190)"},
      {"booleans", kBool, kCV_ArrayBoolean, [](champvar& a) { AddBoolToArray(a, true); }, "F1=1"},
      {"texts", kAlpha, kCV_ArrayUnicode,
       [](champvar& a) { for (const char* v : {"OMEGA", "beta"}) AddStringToArray(a, VString(v)); },
       "F10 COLLATE NOCASE IN ('beta','omega')"},
  };
  for (const Case& c : cases) {
    Cell array;
    BuildEmptyCV(c.kind, 0, array.c);
    c.fill(array.c);
    ASSERT_TRUE(Kinds()->QueryWithArray(fProcess.fLanguage.Get(), c.field, array.c, Settings())) << c.name;
    const std::vector<sLONG> expected = Sql(c.sql);
    EXPECT_FALSE(expected.empty()) << c.name;
    EXPECT_EQ(Records(Kinds()->GetDBQ7Selection()), expected) << c.name;
  }
  // Within the selection; then an empty array: an empty answer.
  Settings().SetScope(kQueryScopeSelection);
  Cell longs;
  BuildEmptyCV(kCV_ArrayLong, 0, longs.c);
  AddLongToArray(longs.c, 7);
  ASSERT_TRUE(Kinds()->QueryWithArray(fProcess.fLanguage.Get(), kLong, longs.c, Settings()));
  EXPECT_EQ(Records(Kinds()->GetDBQ7Selection()), Sql("F10 COLLATE NOCASE IN ('beta','omega') AND F4=7"));
  Settings().SetScope(kQueryScopeTable);
  Cell empty;
  BuildEmptyCV(kCV_ArrayLong, 0, empty.c);
  EXPECT_TRUE(Kinds()->QueryWithArray(fProcess.fLanguage.Get(), kLong, empty.c, Settings()));
  EXPECT_EQ(Kinds()->CountSelectedRecords(), 0);
  // Values the field cannot be compared with: nothing found, false.
  Cell texts;
  BuildEmptyCV(kCV_ArrayUnicode, 0, texts.c);
  AddStringToArray(texts.c, VString("x"));
  Kinds()->AllRecords(0);
  EXPECT_FALSE(Kinds()->QueryWithArray(fProcess.fLanguage.Get(), kLong, texts.c, Settings()));
  EXPECT_EQ(Kinds()->CountSelectedRecords(), 0);
}

TEST_F(Queries, ScopesLimitsAndDestinations) {
  const std::vector<Line> small = {{kLong, kQueryLower, 0, Long(20)}};
  const std::vector<Line> even = {{kLong8, kQueryGreater, 0, Long(-1)}, {kBool, kQueryEqual, kQueryAnd, Bool(true)}};
  // Within the selection, keeping its order.
  ASSERT_TRUE(Query(small));
  ASSERT_EQ(Records(Kinds()->GetDBQ7Selection()), Sql("F4<20"));
  Settings().SetScope(kQueryScopeSelection);
  ASSERT_TRUE(Query(even));
  EXPECT_EQ(Records(Kinds()->GetDBQ7Selection()), Sql("F4<20 AND F1=1"));
  // Removing what was found: the first remaining record becomes current.
  Settings().SetScope(kQueryScopeTable);
  ASSERT_TRUE(Query(small));
  Settings().SetScope(kQueryScopeRemove);
  ASSERT_TRUE(Query(even));
  std::vector<sLONG> rest = Sql("F4<20 AND F1<>1");
  EXPECT_EQ(Records(Kinds()->GetDBQ7Selection()), rest);
  EXPECT_EQ(Kinds()->GetCurrentLoadedRecordNumber(), rest[0]);
  // Adding what was found: the union in record-number order, its smallest number current.
  Settings().SetScope(kQueryScopeAdd);
  ASSERT_TRUE(Query({{kLong, kQueryEqual, 0, Long(50)}}));
  rest = Sql("(F4<20 AND F1<>1) OR F4=50");
  EXPECT_EQ(Records(Kinds()->GetDBQ7Selection()), rest);
  EXPECT_EQ(Kinds()->GetCurrentLoadedRecordNumber(), rest[0]);
  // Within no selection: nothing is searched, the answer is empty.
  Kinds()->ReduceCurrentSelection(0);
  Settings().SetScope(kQueryScopeSelection);
  EXPECT_TRUE(Query(small));
  EXPECT_EQ(Kinds()->GetDBQ7Selection(), nullptr);
  // A limit keeps the first records found, within a selection too.
  Settings().SetScope(kQueryScopeTable);
  Settings().SetLimit(5);
  ASSERT_TRUE(Query(small));
  const std::vector<sLONG> all = Sql("F4<20");
  EXPECT_EQ(Records(Kinds()->GetDBQ7Selection()), std::vector<sLONG>(all.begin(), all.begin() + 5));
  Settings().SetLimit(3);
  Settings().SetScope(kQueryScopeSelection);
  ASSERT_TRUE(Query({{kLong, kQueryGreater, 0, Long(0)}}));
  EXPECT_EQ(Records(Kinds()->GetDBQ7Selection()).size(), 3u);
  Settings().RestoreDefaults();
  // To a set and to a named selection: the current selection stays.
  ASSERT_TRUE(Query(small));
  const sLONG current = Kinds()->GetCurrentLoadedRecordNumber();
  Settings().SetContainerSet(VString("found"));
  ASSERT_TRUE(Query(even));
  VRefPtr<VNamedSet> set = fProcess.Set("found");
  ASSERT_TRUE(set);
  VRefPtr<CDBQ7Selection> asSelection = AdoptRef(set->CreateSelection(fProcess.fBase->GetDBQ7BaseContext()));
  EXPECT_EQ(Records(asSelection.Get()), Sql("F1=1"));
  Settings().SetContainerSelection(VString("named"));
  Settings().SetLimit(4);
  ASSERT_TRUE(Query(even));
  VRefPtr<VNamedSelection> named = GetProcessSelectionList(fProcess.fLanguage.Get(), false)->GetNamedSelection(VString("named"));
  ASSERT_TRUE(named);
  EXPECT_EQ(named->Count(), 4);
  EXPECT_EQ(Records(Kinds()->GetDBQ7Selection()), Sql("F4<20"));
  EXPECT_EQ(Kinds()->GetCurrentLoadedRecordNumber(), current);
  // To a variable: the number of records found, lowered to the limit.
  uint8_t token[256];
  VStringToTokenName(VString("found"), token);
  VRefPtr<VQ7Pointer> variable = AdoptRef(fProcess.fLanguage->CreateVariablePointer(kScopeProcess, token, -1, -1));
  Settings().SetContainerVariable(variable.Get());
  Settings().SetLimit(0);
  ASSERT_TRUE(Query(small));
  VRefPtr<VDataSource> found = AdoptRef(CreateDataSourceFromPointer(fProcess.fLanguage.Get(), variable.Get()));
  sLONG count = 0;
  ASSERT_EQ(found->GetLong(count), 0);
  EXPECT_EQ(count, sLONG(all.size()));
  Settings().SetLimit(4);
  ASSERT_TRUE(Query(small));
  ASSERT_EQ(found->GetLong(count), 0);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(Records(Kinds()->GetDBQ7Selection()), Sql("F4<20"));
  // Settings held by the process last until its language is reinitialised.
  EXPECT_EQ(Settings().GetLimit(), 4u);
  fProcess.fBase->Reinit();
  EXPECT_EQ(Settings().GetLimit(), 0u);
  EXPECT_EQ(Settings().GetDestination(nullptr, nullptr), kQueryToCurrentSelection);
}

// Query and lock: the records found that another process holds go to "LockedSet".
TEST_F(Queries, QueryAndLockReportsRecordsHeldElsewhere) {
  Process other(*fShop);
  const std::vector<sLONG> found = Sql("F4=42");
  ASSERT_GE(found.size(), 2u);
  ASSERT_TRUE(other.Table(kKinds)->GotoRecord(found[1], 0));  // loaded for writing: locked
  Settings().SetQueryAndLock(true);
  ASSERT_TRUE(Query({{kLong, kQueryEqual, 0, Long(42)}}));
  EXPECT_EQ(Records(Kinds()->GetDBQ7Selection()), found);
  VRefPtr<VNamedSet> locked = fProcess.Set("LockedSet");
  ASSERT_TRUE(locked);
  EXPECT_EQ(locked->Count(), 1);
  EXPECT_TRUE(locked->IsSelected(found[1]));
  // Without the option the set is left as it was.
  Settings().SetQueryAndLock(false);
  other.Table(kKinds)->UnloadCurrentRecord(false);
  ASSERT_TRUE(Query({{kLong, kQueryEqual, 0, Long(42)}}));
  EXPECT_EQ(fProcess.Set("LockedSet")->Count(), 1);
}

TEST_F(Queries, SettingsCopiesStartTheirOwnStamp) {
  VQuerySettings s;
  s.SetContainerSet(VString("a"));
  s.SetLimit(7);
  s.SetQueryAndLock(true);
  s.SetScope(kQueryScopeAdd);
  EXPECT_EQ(s.GetChangeStamp(), 1u);
  VQuerySettings copy(s);
  EXPECT_EQ(copy.GetChangeStamp(), 0u);
  VString name;
  EXPECT_EQ(copy.GetDestination(nullptr, &name), kQueryToSet);
  EXPECT_EQ(name, VString("a"));
  EXPECT_EQ(copy.GetLimit(), 7u);
  EXPECT_TRUE(copy.GetQueryAndLock());
  EXPECT_EQ(copy.GetScope(), kQueryScopeAdd);
  // Query and lock: the options lock and want the records that could not be locked.
  VRefPtr<CDBQ7Table> table = AdoptRef(fShop->Table(kKinds)->RetainDBQ7Table());
  VRefPtr<CDBQ7QueryOptions> o = AdoptRef(ConvertQuerySettingsToQueryOptions(copy, table.Get(), nullptr, false));
  EXPECT_EQ(o->GetRecordLockMode(), DBQ7_QueryLock);
  EXPECT_TRUE(o->GetWantsLockedSet());
  EXPECT_EQ(o->GetWantedResult(), DBQ7_WantSet);
  EXPECT_EQ(o->GetLimit(), 7);
}

TEST_F(Queries, SortsAgreeWithPlainSql) {
  ASSERT_TRUE(Query({{kReal, kQueryGreater, 0, Real(40)}}));
  const sLONG current = Kinds()->GetCurrentLoadedRecordNumber();
  VSortLines lines;
  ASSERT_TRUE(lines.AddField(fShop->Table(kKinds), kLong, true, 0));
  ASSERT_TRUE(lines.AddField(fShop->Table(kKinds), kLong8, false, 0));
  ASSERT_TRUE(Kinds()->SortCurrentSelection(lines));
  EXPECT_EQ(Records(Kinds()->GetDBQ7Selection()), Sql("F6>40", "F4, F5 DESC"));
  EXPECT_EQ(Kinds()->GetCurrentLoadedRecordNumber(), current);  // the record stays
  VSortLines text;
  ASSERT_TRUE(text.AddField(fShop->Table(kKinds), kAlpha, false, 0));
  ASSERT_TRUE(text.AddField(fShop->Table(kKinds), kLong8, true, 0));
  ASSERT_TRUE(Kinds()->SortCurrentSelection(text));
  EXPECT_EQ(Records(Kinds()->GetDBQ7Selection()), Sql("F6>40", "F10 COLLATE NOCASE DESC, F5"));
  // Values inside the object field (nothing there first, as nulls).
  VSortLines paths;
  ASSERT_TRUE(paths.AddField(fShop->Table(kKinds), kObject, false, VString("n"), 0));
  ASSERT_TRUE(paths.AddField(fShop->Table(kKinds), kObject, true, VString("name"), 0));
  ASSERT_TRUE(paths.AddField(fShop->Table(kKinds), kLong8, true, 0));
  ASSERT_TRUE(Kinds()->SortCurrentSelection(paths));
  const std::string object = "CASE WHEN json_valid(F16) THEN F16 END";
  EXPECT_EQ(Records(Kinds()->GetDBQ7Selection()),
            Sql("F6>40", "json_extract(" + object + ",'$.n') DESC, json_extract(" + object +
                             ",'$.name') COLLATE NOCASE, F5"));
  // A sort on another table's field is refused and changes nothing.
  VSortLines other;
  ASSERT_TRUE(other.AddField(fShop->Table(kOrders), kTotal, true, 0));
  EXPECT_FALSE(Kinds()->SortCurrentSelection(other));
  EXPECT_EQ(Records(Kinds()->GetDBQ7Selection()), Sql("F6>40", "json_extract(" + object + ",'$.n') DESC, json_extract(" +
                                                                   object + ",'$.name') COLLATE NOCASE, F5"));
}

TEST_F(Queries, DistinctValuesAgreeWithPlainSql) {
  ASSERT_TRUE(Query({{kReal, kQueryGreater, 0, Real(90)}}));
  Cell values, counts;
  BuildEmptyCV(kCV_ArrayLong, 0, values.c);
  BuildEmptyCV(kCV_ArrayLong, 0, counts.c);
  ASSERT_TRUE(Kinds()->GetDistinctValues(fProcess.fLanguage.Get(), kLong, values.c, &counts.c));
  // "value|count" lines, as sqlite3 prints them; nulls are no values.
  std::string lines;
  for (sLONG i = 1; i <= GetArraySize(values.c); ++i) {
    champvar v, n;
    bool ownedV = false, ownedN = false;
    ASSERT_EQ(GetArrayCVElem(values.c, i, -1, v, ownedV), 0);
    ASSERT_EQ(GetArrayCVElem(counts.c, i, -1, n, ownedN), 0);
    lines += std::to_string(v.GetLong()) + "|" + std::to_string(n.GetLong()) + "\n";
  }
  EXPECT_EQ(lines, Sqlite3(fShop->Path("app.Q7D"),
                           "SELECT F4, count(*) FROM T4 WHERE F6>90 AND F4 IS NOT NULL GROUP BY F4 ORDER BY F4"));
  Cell texts;
  BuildEmptyCV(kCV_ArrayUnicode, 0, texts.c);
  ASSERT_TRUE(Kinds()->GetDistinctValues(fProcess.fLanguage.Get(), kAlpha, texts.c, nullptr));
  std::string words;
  for (sLONG i = 1; i <= GetArraySize(texts.c); ++i) {
    champvar v;
    bool owned = false;
    ASSERT_EQ(GetArrayCVElem(texts.c, i, -1, v, owned), 0);
    VString text;
    ASSERT_TRUE(CVToString(v, text));
    if (owned) DisposeCV(v);
    words += text.ToUTF8() + "\n";
  }
  EXPECT_EQ(words, Sqlite3(fShop->Path("app.Q7D"),
                           "SELECT DISTINCT F10 COLLATE NOCASE FROM T4 WHERE F6>90 AND F10 IS NOT NULL ORDER BY 1"));
}

TEST_F(Queries, StatisticsAgreeWithPlainSql) {
  ASSERT_TRUE(Query({{kLong8, kQueryGreater, 0, Long(500000)}, {kBool, kQueryEqual, kQueryAnd, Bool(false)}}));
  const std::string where = "F5>500000 AND F1=0";
  Cell r;
  struct Case {
    sWORD field;
    EStatisticalFunction function;
    std::string sql;
  };
  const auto variance = [](const char* f) {
    return std::string("(count(") + f + ")*sum(1.0*" + f + "*" + f + ")-sum(1.0*" + f + ")*sum(" + f + "))/((count(" +
           f + ")-1.0)*count(" + f + "))";
  };
  const std::vector<Case> cases = {
      {kReal, kStatSum, "sum(F6)"},          {kReal, kStatAverage, "avg(F6)"}, {kReal, kStatMin, "min(F6)"},
      {kReal, kStatMax, "max(F6)"},          {kLong, kStatSum, "sum(F4)"},     {kLong, kStatAverage, "avg(F4)"},
      {kLong, kStatMin, "min(F4)"},          {kLong, kStatMax, "max(F4)"},     {kLong, kStatCount, "count(F4)"},
      {kReal, kStatSumSquares, "sum(F6*F6)"}, {kReal, kStatVariance, variance("F6")},
      {kLong, kStatVariance, variance("F4")},  // nulls left out
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Kinds()->ComputeStatistics(c.field, c.function, r.c)) << c.sql;
    vkit::Real got = 0;
    ASSERT_TRUE(CVToReal(r.c, &got, false)) << c.sql;
    const double expected = SqlNumber(c.sql, where);
    EXPECT_NEAR(got, expected, std::abs(expected) * 1e-9) << c.sql;
    DisposeCV(r.c);
    BuildEmptyCV(kCV_Null, 0, r.c);
  }
  // At an attribute path inside the object field (records without JSON left out).
  const VString n("n");
  ASSERT_TRUE(Kinds()->ComputeStatistics(kObject, kStatSum, r.c, &n));
  vkit::Real sum = 0;
  ASSERT_TRUE(CVToReal(r.c, &sum, false));
  EXPECT_EQ(sum, SqlNumber("total(json_extract(CASE WHEN json_valid(F16) THEN F16 END,'$.n'))", where));
  DisposeCV(r.c);
  BuildEmptyCV(kCV_Null, 0, r.c);
  ASSERT_TRUE(Kinds()->ComputeStatistics(kReal, kStatStdDev, r.c));
  EXPECT_NEAR(r.c.GetReal(), std::sqrt(SqlNumber(variance("F6"), where)), 1e-9);
  // Nothing to compute over: undefined and false.
  ASSERT_TRUE(Query({{kLong, kQueryGreater, 0, Long(1000)}}));
  ASSERT_NE(Kinds()->GetDBQ7Selection(), nullptr);
  EXPECT_FALSE(Kinds()->ComputeStatistics(kReal, kStatVariance, r.c));
  EXPECT_EQ(r.c.fKind, kCV_Undefined);
}

}  // namespace
}  // namespace q7::test

namespace q7::test {
namespace {

// The first record of a value, by index or by query, and the records in index order, on
// Customers (whose Code is indexed).
TEST(QuerySingleAndIndexScan, AgreeWithPlainSql) {
  InstallDataServices();
  TestStructure shop{ShopDefinition()};
  Process p(shop);
  VDBTableContext_dbq7_Table* t = p.Table(kCustomers);
  const char* names[] = {"pear", "apple", "plum", "apricot", "fig", "apple"};
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(t->CreateRecord(0));
    t->GetCurrentDBQ7Record()->SetLong(kCode, (7 * i) % 5);
    t->GetCurrentDBQ7Record()->SetString(kName, VString(names[i]));
    ASSERT_TRUE(t->SaveCurrentRecord(0));
  }
  t->AllRecords(0);
  const auto first = [&](const std::string& where) {
    const std::string out = Sqlite3(shop.Path("app.Q7D"), "SELECT min(rowid) FROM T1 WHERE " + where);
    return out.empty() || out == "\n" ? -1 : std::stoi(out);
  };
  struct Case {
    sWORD field;
    VValueSingle* value;
    bool inSelection;
    std::string sql;
  };
  const std::vector<Case> cases = {
      {kCode, new VLong(4), false, "F2=4"},                       // by the index
      {kCode, new VLong(9), false, "F2=9"},                       // none
      {kName, new VString("APPLE"), false, "F1 COLLATE NOCASE='apple'"},         // by a query
      {kName, new VString("ap@t"), false, "F1 LIKE 'ap%t'"},      // a wildcard
      {kName, new VString("pl@"), true, "F1 LIKE 'pl%'"},         // within the selection
  };
  for (const Case& c : cases) {
    std::unique_ptr<VValueSingle> value(c.value);
    VValueSingle* found = nullptr;
    sLONG record = -2;
    const sLONG expected = first(c.sql);
    EXPECT_EQ(t->QuerySingle(c.field, *value, c.inSelection, &found, &record), expected != -1) << c.sql;
    EXPECT_EQ(record, expected) << c.sql;
    std::unique_ptr<VValueSingle> owned(found);
    if (expected != -1) {
      ASSERT_TRUE(found) << c.sql;
      EXPECT_TRUE(c.field == kCode ? found->GetLong8() == value->GetLong8() : !found->IsNull()) << c.sql;
    }
  }
  // Nothing of the selection changed.
  EXPECT_EQ(t->CountSelectedRecords(), 6);
  EXPECT_EQ(t->GetCurrentLoadedRecordNumber(), 0);
  // Index order, both ways (equal keys in record-number order), to the current selection
  // and cut to the limit.
  VQuerySettings& settings = p.fBase->GetQuerySettings();
  ASSERT_TRUE(t->ScanIndex(p.fLanguage.Get(), kCode, true, settings));
  const auto joined = [](const std::vector<sLONG>& records) {
    std::string out;
    for (sLONG r : records) out += (out.empty() ? "" : ",") + std::to_string(r);
    return out + "\n";
  };
  const auto sql = [&](const char* order) {
    return Sqlite3(shop.Path("app.Q7D"), std::string("SELECT group_concat(rowid) FROM (SELECT rowid FROM T1 ORDER BY ") + order + ")");
  };
  EXPECT_EQ(joined(t->GetDBQ7Selection()->GetRecords()), sql("F2, rowid"));
  settings.SetLimit(2);
  ASSERT_TRUE(t->ScanIndex(p.fLanguage.Get(), kCode, false, settings));
  EXPECT_EQ(joined(t->GetDBQ7Selection()->GetRecords()), sql("F2 DESC, rowid DESC LIMIT 2"));
  // A field without index: nothing done.
  EXPECT_TRUE(t->ScanIndex(p.fLanguage.Get(), kName, true, settings));
  EXPECT_EQ(t->CountSelectedRecords(), 2);
}

}  // namespace
}  // namespace q7::test
