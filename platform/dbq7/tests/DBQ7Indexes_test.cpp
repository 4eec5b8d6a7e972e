// Indexes held by the program, key search, validity, indexing warnings, primary keys.
#include "platform/bedrock/json/VJSONArray.h"
#include "platform/bedrock/json/VJSONObject.h"
#include "platform/dbq7/CDBQ7Index.h"
#include "platform/dbq7/CDBQ7Record.h"
#include "platform/dbq7/tests/DBQ7TestBase.h"
#include <map>
#include "platform/system/VProgressIndicator.h"

namespace vkit::test {

class DBQ7IndexTest : public DBQ7Test {};

TEST_F(DBQ7IndexTest, FindKeyOnCompositeIndex) {
  const sLONG apple = AddLine(1, "Apple", 10), pear = AddLine(1, "Pear", 10), apple2 = AddLine(2, "apple", 10),
              umlaut = AddLine(1, "Äpple", 5);
  AddLine(1, "Apple", 11);   // same (kind, label) as the first: the lower number is found
  DBQ7IndexDef def;
  def.fName = "by_kind_label";
  def.fTable = 2;
  def.fFields = {1, 2};
  CDBQ7Index* raw = nullptr;
  ASSERT_EQ(VE_OK, fBase->CreateIndex(def, &raw));
  VRefPtr<CDBQ7Index> idx = AdoptRef(raw);
  ASSERT_TRUE(idx);
  EXPECT_TRUE(idx->IsComposite());
  EXPECT_TRUE(idx->IsValid());
  struct Case { sLONG kind; const char* label; bool diacritical; sLONG expected; } cases[] = {
      {1, "Apple", false, apple}, {1, "APPLE", false, apple}, {2, "Apple", false, apple2}, {1, "Pear", false, pear},
      {3, "Apple", false, -1}, {1, "apple", true, -1}, {1, "Äpple", true, umlaut}, {2, "apple", true, apple2}};
  for (const auto& c : cases) {
    VLong kind(c.kind);
    VString label(c.label);
    VError err = VE_OK;
    EXPECT_EQ(c.expected, idx->FindKey({&kind, &label}, c.diacritical, fBC.Get(), &err)) << c.kind << " " << c.label;
    EXPECT_EQ(VE_OK, err);
  }
  // A null key part matches nulls only.
  VRefPtr<CDBQ7Record> r = AdoptRef(fLines->NewRecord(fBC.Get()));
  ASSERT_EQ(VE_OK, r->SetLong(1, 7));
  ASSERT_EQ(VE_OK, r->Save());
  VLong seven(7);
  EXPECT_EQ(r->GetID(), idx->FindKey({&seven, nullptr}, false, fBC.Get()));
  // Bad keys: wrong size, wrong kind.
  VError err = VE_OK;
  EXPECT_EQ(-1, idx->FindKey({&seven}, false, fBC.Get(), &err));
  EXPECT_EQ(VE_DBQ7_INVALID_ARGUMENT, err);
  VString notANumber("x");
  EXPECT_EQ(-1, idx->FindKey({&notANumber, &notANumber}, false, fBC.Get(), &err));
  EXPECT_EQ(VE_DBQ7_WRONG_VALUE_KIND, err);
  // A dropped index is no longer valid and finds nothing.
  ASSERT_EQ(VE_OK, idx->Drop());
  EXPECT_FALSE(idx->IsValid());
  EXPECT_EQ(-1, idx->FindKey({&seven, nullptr}, false, fBC.Get(), &err));
  EXPECT_EQ(VE_DBQ7_INDEX_NOT_FOUND, err);
  EXPECT_TRUE(PlainSqlIntegers(Path("app.Q7D"), "SELECT 1 FROM sqlite_schema WHERE type='index' AND name LIKE 'X%' "
                                                "AND tbl_name='T2'").empty());
}

TEST_F(DBQ7IndexTest, FieldIndexAndValidity) {
  VRefPtr<CDBQ7Index> idx = AdoptRef(fBase->RetainFieldIndex(1, kLong));
  ASSERT_TRUE(idx);
  EXPECT_TRUE(idx->IsValid());
  EXPECT_FALSE(fBase->RetainFieldIndex(1, kName));
  VRefPtr<CDBQ7Record> r = AdoptRef(fKinds->NewRecord(fBC.Get()));
  ASSERT_EQ(VE_OK, r->SetLong(kLong, 42));
  ASSERT_EQ(VE_OK, r->Save());
  VLong key(42);
  EXPECT_EQ(r->GetID(), idx->FindKey({&key}, false, fBC.Get()));
  // The SQL index gone from the data file (a damaged or foreign file): no longer valid.
  ASSERT_EQ(VE_OK, fBase->_DataConnection().Exec("DROP INDEX \"X" + std::to_string(idx->GetNum()) + "\""));
  EXPECT_FALSE(idx->IsValid());
  VRefPtr<CDBQ7Index> byNum = AdoptRef(fBase->RetainIndexByNum(idx->GetNum()));
  ASSERT_TRUE(byNum);
  EXPECT_EQ(VE_OK, byNum->Drop());
  EXPECT_FALSE(fKinds->GetNthField(kLong)->IsIndexed());
}

TEST_F(DBQ7IndexTest, UniqueIndexRefusedAtOpenBecomesWarning) {
  AddLine(1, "same", 1);
  AddLine(2, "same", 2);
  EXPECT_FALSE(fBase->AreIndexesBeingBuilt());
  VRefPtr<VJSONArray> building = AdoptRef(fBase->RetainIndexesBeingBuilt());
  EXPECT_EQ(0, building->GetCount());
  // The catalogue gains a unique index while another data file is open; this file's data
  // refuses it at the next open: the base opens all the same and reports the index.
  ASSERT_EQ(VE_OK, fBase->CloseDataFile());
  ASSERT_EQ(VE_OK, fBase->CreateDataFile(Path("other.Q7D")));
  DBQ7IndexDef def;
  def.fName = "unique_label";
  def.fTable = 2;
  def.fUnique = true;
  def.fFields = {2};
  ASSERT_EQ(VE_OK, fBase->CreateIndex(def));
  ASSERT_EQ(VE_OK, fBase->CloseDataFile());
  fBC.Clear();
  ASSERT_EQ(VE_OK, fBase->OpenDataFile(Path("app.Q7D")));
  fBC = AdoptRef(fContext->RetainDataBaseContext(fBase.Get()));
  VRefPtr<VJSONArray> warnings = AdoptRef(fBase->RetainIndexingWarnings());
  ASSERT_EQ(1, warnings->GetCount());
  VJSONObject* w = warnings->GetAt(0).GetObject();
  ASSERT_TRUE(w);
  VString s;
  EXPECT_TRUE(w->GetPropertyAsString("index", s));
  EXPECT_EQ(VString("unique_label"), s);
  EXPECT_TRUE(w->GetPropertyAsString("table", s));
  EXPECT_EQ(VString("Lines"), s);
  Real code = 0;
  EXPECT_TRUE(w->GetPropertyAsNumber("error", code));
  EXPECT_EQ(1115, code);
  VRefPtr<CDBQ7Index> idx = AdoptRef(fBase->RetainIndex("unique_label"));
  ASSERT_TRUE(idx);
  EXPECT_FALSE(idx->IsValid());
  EXPECT_EQ(2u, PlainSqlIntegers(Path("app.Q7D"), "SELECT rowid FROM \"T2\"").size());
}

TEST_F(DBQ7IndexTest, PrimaryKeyCheck) {
  // Kinds: no key (4). Lines: key on label, made to hold duplicates (2), then nulls (3), then valid.
  ASSERT_EQ(VE_OK, fBase->SetPrimaryKey(2, {2}));
  EXPECT_EQ(std::vector<sLONG>{2}, fBase->GetPrimaryKey(2));
  EXPECT_EQ(VE_DBQ7_WRONG_FIELD, fBase->SetPrimaryKey(2, {99}));
  AddLine(1, "a", 1);
  const sLONG second = AddLine(1, "a", 2);
  auto check = [&](std::map<std::string, sLONG>& out) {
    out.clear();
    VRefPtr<VJSONObject> result = AdoptRef(new VJSONObject());
    VRefPtr<VProgressIndicator> progress = AdoptRef(new VProgressIndicator());
    ASSERT_EQ(VE_OK, fBase->CheckPrimaryKeys(fBC.Get(), progress.Get(), result.Get()));
    VJSONArray* tables = result->GetProperty("tables").GetArray();
    ASSERT_TRUE(tables);
    for (const VJSONValue& v : *tables) {
      VString name, id;
      Real state = 0;
      ASSERT_TRUE(v.GetObject()->GetPropertyAsString("name", name));
      ASSERT_TRUE(v.GetObject()->GetPropertyAsString("ID", id));
      ASSERT_TRUE(v.GetObject()->GetPropertyAsNumber("primaryKeyValidityState", state));
      VUUID uuid;
      std::string idText;
      id.ToUTF8(idText);
      ASSERT_TRUE(DBQ7UUIDFromText(idText, uuid));
      VRefPtr<CDBQ7Table> t = AdoptRef(fBase->RetainTableByUUID(uuid));
      ASSERT_TRUE(t);
      EXPECT_EQ(name, t->GetName());
      out[name.ToUTF8()] = sLONG(state);
    }
  };
  std::map<std::string, sLONG> found;
  check(found);
  EXPECT_EQ((std::map<std::string, sLONG>{{"Kinds", 4}, {"Lines", 2}}), found);
  VRefPtr<CDBQ7Record> r = AdoptRef(fLines->LoadRecord(second, DBQ7_ReadWrite, fBC.Get()));
  ASSERT_EQ(VE_OK, r->SetNull(2));
  ASSERT_EQ(VE_OK, r->Save());
  check(found);
  EXPECT_EQ(3, found["Lines"]);
  ASSERT_EQ(VE_OK, r->SetString(2, "b"));
  ASSERT_EQ(VE_OK, r->Save());
  check(found);
  EXPECT_EQ(0u, found.count("Lines"));
  // The key survives a reopen of the structure.
  CloseAll();
  fManager = AdoptRef(CDBQ7Manager::RetainManager());
  fBase = AdoptRef(fManager->OpenBase(Path("app.Q7B"), 32));
  ASSERT_TRUE(fBase);
  EXPECT_EQ(std::vector<sLONG>{2}, fBase->GetPrimaryKey(2));
}

}  // namespace vkit::test
