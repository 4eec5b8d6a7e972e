// A fresh base in a temporary folder for each test: a structure with one table of every
// field kind, a "many" table related to it, and an open data file.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/CDBQ7BaseContext.h"
#include "platform/dbq7/CDBQ7Context.h"
#include "platform/dbq7/CDBQ7Manager.h"
#include "platform/bedrock/values/VLong.h"
#include "platform/dbq7/DBQ7Errors.h"

namespace vkit::test {

// A fixed moment used by the tests.
inline VTime When() {
  VTime t;
  t.FromUnixMilliseconds(1700000000123);
  return t;
}

enum KindsField : sLONG {
  kBool = 1, kByte, kWord, kLong, kLong8, kReal, kFloat, kTime, kDuration, kName, kText, kPicture, kUUID, kBlob, kObject,
  kKindsFieldCount = kObject
};

inline DBQ7StructureDef MakeDefinition() {
  DBQ7StructureDef def;
  DBQ7TableDef kinds;
  kinds.fName = "Kinds";
  const std::pair<const char*, sWORD> fields[] = {
      {"b", DBQ7_Bool}, {"byte", DBQ7_Byte}, {"word", DBQ7_Word}, {"long", DBQ7_Long}, {"long8", DBQ7_Long8},
      {"real", DBQ7_Real}, {"float", DBQ7_Float}, {"time", DBQ7_Time}, {"duration", DBQ7_Duration},
      {"name", DBQ7_String}, {"text", DBQ7_Text}, {"picture", DBQ7_Picture}, {"uuid", DBQ7_UUID},
      {"blob", DBQ7_BlobField}, {"object", DBQ7_Object}};
  for (auto& [n, k] : fields) {
    DBQ7FieldDef f;
    f.fName = n;
    f.fKind = k;
    kinds.fFields.push_back(f);
  }
  kinds.fFields[kLong - 1].fIndexed = true;
  def.fTables.push_back(kinds);
  DBQ7TableDef lines;
  lines.fName = "Lines";
  for (auto [n, k] : {std::pair<const char*, sWORD>{"kind_id", DBQ7_Long}, {"label", DBQ7_String}, {"qty", DBQ7_Long}}) {
    DBQ7FieldDef f;
    f.fName = n;
    f.fKind = k;
    lines.fFields.push_back(f);
  }
  def.fTables.push_back(lines);
  DBQ7RelationDef rel;
  rel.fName = "kind";
  rel.fOppositeName = "lines";
  rel.fSourceTable = 2; rel.fSourceField = 1;   // Lines.kind_id -> Kinds.long
  rel.fDestTable = 1; rel.fDestField = kLong;
  def.fRelations.push_back(rel);
  return def;
}

class DBQ7Test : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/dbq7test-XXXXXX";
    fDir = mkdtemp(tmpl);
    fManager = AdoptRef(CDBQ7Manager::RetainManager());
    DBQ7StructureDef def = MakeDefinition();
    VError err = VE_OK;
    fBase = AdoptRef(fManager->CreateBase(Path("app.Q7B"), 2, &def, &err));
    ASSERT_TRUE(fBase) << std::hex << err;
    ASSERT_EQ(VE_OK, fBase->CreateDataFile(Path("app.Q7D")));
    fContext = AdoptRef(fBase->NewContext());
    fBC = AdoptRef(fContext->RetainDataBaseContext(fBase.Get()));
    fKinds = AdoptRef(fBase->RetainTable(1));
    fLines = AdoptRef(fBase->RetainTable(2));
  }
  void TearDown() override {
    CloseAll();
    std::filesystem::remove_all(fDir);
  }
  void CloseAll() {
    fKinds.Clear(); fLines.Clear(); fBC.Clear(); fContext.Clear();
    if (fBase) fBase->Close();
    fBase.Clear();
  }
  std::string Path(const char* name) const { return fDir + "/" + name; }

  // Adds a record to Lines and returns its number.
  sLONG AddLine(sLONG kindId, const char* label, sLONG qty) {
    VRefPtr<CDBQ7Record> r = AdoptRef(fLines->NewRecord(fBC.Get()));
    EXPECT_EQ(VE_OK, r->SetLong(1, kindId));
    EXPECT_EQ(VE_OK, r->SetString(2, VString(label)));
    EXPECT_EQ(VE_OK, r->SetLong(3, qty));
    EXPECT_EQ(VE_OK, r->Save());
    return r->GetID();
  }

  std::string fDir;
  VRefPtr<CDBQ7Manager> fManager;
  VRefPtr<CDBQ7Base> fBase;
  VRefPtr<CDBQ7Context> fContext;
  VRefPtr<CDBQ7BaseContext> fBC;
  VRefPtr<CDBQ7Table> fKinds, fLines;
};

// Runs plain SQL on a file (read-only, with the engine's collation) and gives the first
// column of each row as integers.
inline std::vector<sLONG8> PlainSqlIntegers(const std::string& file, const std::string& sql,
                                            const std::vector<std::string>& textParams = {}) {
  DBQ7Connection c;
  std::vector<sLONG8> out;
  if (c.Open(file, false, true) != VE_OK) return out;
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(c.Get(), sql.c_str(), -1, &s, nullptr) != SQLITE_OK) { ADD_FAILURE() << sqlite3_errmsg(c.Get()); return out; }
  for (size_t i = 0; i < textParams.size(); ++i) sqlite3_bind_text(s, int(i + 1), textParams[i].c_str(), -1, SQLITE_TRANSIENT);
  while (sqlite3_step(s) == SQLITE_ROW) out.push_back(sqlite3_column_int64(s, 0));
  sqlite3_finalize(s);
  return out;
}

}  // namespace vkit::test
