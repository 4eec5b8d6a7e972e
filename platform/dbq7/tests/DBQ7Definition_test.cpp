// Structures made from a definition bag (read from a definition XML), the check of a
// definition, and the extra properties kept as value bags.
#include <filesystem>

#include "platform/bedrock/files/VFile.h"
#include "platform/dbq7/DBQ7BagKeys.h"
#include "platform/dbq7/DBQ7DefinitionBag.h"
#include "platform/dbq7/tests/DBQ7TestBase.h"
#include "platform/markup/VBagXML.h"

namespace vkit::test {

namespace {

std::string Fixture(const char* name) {
  // From the source tree the build names, not __FILE__: a compiler cache may make that relative.
  return (std::filesystem::path(Q7_SOURCE_DIR) / "platform/dbq7/tests/fixtures" / name).string();
}

VValueBagPtr LoadDefinition() {
  VValueBagPtr bag = AdoptRef(new VValueBag());
  EXPECT_EQ(VE_OK, LoadBagFromXML(VFile(VString(Fixture("definition.xml")), FPS_POSIX), VString("base"), *bag));
  return bag;
}

VValueBagPtr BagFromText(const char* xml) {
  VValueBagPtr bag = AdoptRef(new VValueBag());
  EXPECT_EQ(VE_OK, LoadBagFromXML(xml, VString("base"), *bag));
  return bag;
}

class DefinitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/dbq7def-XXXXXX";
    fDir = mkdtemp(tmpl);
    fManager = AdoptRef(CDBQ7Manager::RetainManager());
    VError err = VE_OK;
    fBase = AdoptRef(fManager->CreateBase(fDir + "/shop.Q7B", 0, nullptr, &err));
    ASSERT_TRUE(fBase) << std::hex << err;
  }
  void TearDown() override {
    if (fBase) fBase->Close();
    fBase.Clear();
    std::filesystem::remove_all(fDir);
  }
  std::string fDir;
  VRefPtr<CDBQ7Manager> fManager;
  VRefPtr<CDBQ7Base> fBase;
};

}  // namespace

TEST_F(DefinitionTest, StructureFromDefinitionXml) {
  VValueBagPtr bag = LoadDefinition();
  DBQ7DefinitionCheck check;
  ASSERT_EQ(VE_OK, fBase->CreateElements(*bag, VBagLoader(true, true), &check));
  EXPECT_TRUE(check.IsOK());
  VString id;
  fBase->GetUUID().GetString(id);
  EXPECT_EQ(VString("6A1C2E0F3B8D4C7E9F1A2B3C4D5E6F70"), id);
  ASSERT_EQ(2, fBase->CountTables());
  CDBQ7Table* customer = fBase->GetTable(1);
  ASSERT_EQ(VString("Customer"), customer->GetName());
  ASSERT_EQ(4, customer->CountFields());
  EXPECT_EQ(DBQ7_String, customer->GetNthField(2)->GetTyp());
  EXPECT_EQ(80, customer->GetNthField(2)->GetLimitingLength());
  EXPECT_TRUE(customer->GetNthField(1)->IsUnique());
  EXPECT_TRUE(customer->GetNthField(1)->IsNeverNull());
  EXPECT_EQ(DBQ7_Time, customer->GetNthField(4)->GetTyp());
  // Fields without a uuid got one of their own.
  EXPECT_FALSE(fBase->GetTable(2)->GetNthField(1)->GetUUID().IsNull());
  // The composite index, the unique index of Customer.ID and the relation.
  EXPECT_TRUE(fBase->IsIndexed(2, 1));
  EXPECT_TRUE(fBase->IsIndexed(1, 1));
  std::vector<VRefPtr<CDBQ7Relation>> rels;
  fBase->GetRelations(rels);
  ASSERT_EQ(1u, rels.size());
  EXPECT_EQ(2, rels[0]->GetSourceTable());
  EXPECT_EQ(2, rels[0]->GetSourceField());
  EXPECT_EQ(1, rels[0]->GetDestTable());
  EXPECT_EQ(1, rels[0]->GetDestField());
  EXPECT_TRUE(rels[0]->IsAutoLoadNto1());
  EXPECT_FALSE(rels[0]->IsAutoLoad1toN());

  // The unique composite index is a real index of the data file.
  ASSERT_EQ(VE_OK, fBase->CreateDataFile(fDir + "/shop.Q7D"));
  EXPECT_EQ(std::vector<sLONG8>{1},
            PlainSqlIntegers(fDir + "/shop.Q7D",
                             "SELECT count(*) FROM sqlite_master WHERE type='index' AND sql LIKE '%UNIQUE%' AND sql LIKE "
                             "'%\"F1\",\"F2\"%'"));

  // The catalogue written back as a bag reads into the same definition, and survives a reopen.
  VValueBagPtr back = AdoptRef(fBase->RetainStructureDefinitionAsBag());
  DBQ7StructureDef a, b;
  ASSERT_EQ(VE_OK, DBQ7DefinitionFromBag(*back, VBagLoader(false, true), a));
  fBase->Close();
  fBase = AdoptRef(fManager->OpenBase(fDir + "/shop.Q7B", 32));
  ASSERT_TRUE(fBase);
  fBase->GetDefinition(b);
  ASSERT_EQ(a.fTables.size(), b.fTables.size());
  for (size_t t = 0; t < a.fTables.size(); ++t) {
    ASSERT_EQ(a.fTables[t].fFields.size(), b.fTables[t].fFields.size());
    EXPECT_EQ(a.fTables[t].fUUID, b.fTables[t].fUUID);
    for (size_t f = 0; f < a.fTables[t].fFields.size(); ++f) {
      EXPECT_EQ(a.fTables[t].fFields[f].fName, b.fTables[t].fFields[f].fName);
      EXPECT_EQ(a.fTables[t].fFields[f].fKind, b.fTables[t].fFields[f].fKind);
      EXPECT_EQ(a.fTables[t].fFields[f].fUUID, b.fTables[t].fFields[f].fUUID);
    }
  }
  EXPECT_EQ(a.fRelations.size(), b.fRelations.size());
  EXPECT_EQ(a.fIndexes.size(), b.fIndexes.size());
}

TEST_F(DefinitionTest, CheckListsWhatIsWrongAndNothingIsCreated) {
  struct Case { const char* what; const char* xml; std::vector<VString> DBQ7DefinitionCheck::*list; };
  const Case cases[] = {
      {"duplicate table", R"(<base><table name="A"><field name="x" type="4"/></table><table name="a"/></base>)",
       &DBQ7DefinitionCheck::fDuplicateNames},
      {"duplicate field", R"(<base><table name="A"><field name="x" type="4"/><field name="X" type="4"/></table></base>)",
       &DBQ7DefinitionCheck::fDuplicateNames},
      {"unknown type", R"(<base><table name="A"><field name="x" type="99"/></table></base>)",
       &DBQ7DefinitionCheck::fInvalidFields},
      {"missing type", R"(<base><table name="A"><field name="x"/></table></base>)", &DBQ7DefinitionCheck::fInvalidFields},
      {"gap in field numbers", R"(<base><table name="A"><field name="x" id="3" type="4"/></table></base>)",
       &DBQ7DefinitionCheck::fInvalidFields},
      {"empty name", R"(<base><table name=""><field name="x" type="4"/></table></base>)",
       &DBQ7DefinitionCheck::fInvalidNames},
      {"bad uuid", R"(<base><table name="A" uuid="nope"><field name="x" type="4"/></table></base>)",
       &DBQ7DefinitionCheck::fInvalidFields},
      {"unresolved index", R"(<base><table name="A"><field name="x" type="4"/></table>
          <index name="i"><field_ref name="y"><table_ref name="A"/></field_ref></index></base>)",
       &DBQ7DefinitionCheck::fUnresolvedReferences},
      {"index over two tables", R"(<base><table name="A"><field name="x" type="4"/></table>
          <table name="B"><field name="y" type="4"/></table>
          <index name="i"><field_ref name="x"><table_ref name="A"/></field_ref>
          <field_ref name="y"><table_ref name="B"/></field_ref></index></base>)",
       &DBQ7DefinitionCheck::fUnresolvedReferences},
      {"relation without destination", R"(<base><table name="A"><field name="x" type="4"/></table>
          <relation name_Nto1="r"><related_field kind="source"><field_ref name="x"><table_ref name="A"/></field_ref>
          </related_field></relation></base>)",
       &DBQ7DefinitionCheck::fUnresolvedReferences},
      {"primary key on no field", R"(<base><table name="A"><field name="x" type="4"/>
          <primary_key field_name="y"/></table></base>)",
       &DBQ7DefinitionCheck::fUnresolvedReferences},
      {"primary key field twice", R"(<base><table name="A"><field name="x" type="4"/>
          <primary_key field_name="x"/><primary_key field_name="x"/></table></base>)",
       &DBQ7DefinitionCheck::fUnresolvedReferences},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VValueBagPtr bag = BagFromText(c.xml);
    DBQ7DefinitionCheck check;
    EXPECT_EQ(VE_DBQ7_BAD_DEFINITION, CDBQ7Base::CheckStructureDefinition(*bag, check));
    EXPECT_EQ(1u, (check.*c.list).size());
    StErrorContextInstaller quiet(false, true);
    EXPECT_EQ(VE_DBQ7_BAD_DEFINITION, fBase->CreateElements(*bag, VBagLoader(true, true)));
    EXPECT_EQ(0, fBase->CountTables());
  }
  // A loader that lets unresolved references go creates the rest.
  VValueBagPtr bag = BagFromText(cases[7].xml);
  DBQ7DefinitionCheck check;
  EXPECT_EQ(VE_OK, fBase->CreateElements(*bag, VBagLoader(true, false), &check));
  EXPECT_EQ(1, fBase->CountTables());
  EXPECT_EQ(1u, check.fUnresolvedReferences.size());
  // Without regenerated UUIDs an element without one is refused.
  DBQ7StructureDef def;
  StErrorContextInstaller quiet(false, true);
  EXPECT_EQ(VE_DBQ7_BAD_DEFINITION,
            DBQ7DefinitionFromBag(*BagFromText(R"(<base><table name="B"><field name="x" type="4"/></table></base>)"),
                                  VBagLoader(false, true), def));
}

TEST_F(DefinitionTest, ExtraPropertiesAreValueBags) {
  VError err = VE_OK;
  VValueBagPtr none = AdoptRef(fBase->RetainExtraProperties(&err));
  EXPECT_EQ(VE_OK, err);
  EXPECT_FALSE(none);
  VValueBagPtr props = AdoptRef(new VValueBag());
  props->SetString(DBQ7BagKeys::data_file_path, VString("Data/shop.Q7D"));
  props->AddElement(VString("settings"))->SetLong(VString("cache"), 64);
  ASSERT_EQ(VE_OK, fBase->SetExtraProperties(props.Get()));
  fBase->Close();
  fBase.Clear();
  // Read without opening the base.
  VValueBagPtr back = AdoptRef(fManager->RetainExtraProperties(VFile(VString(fDir + "/shop.Q7B"), FPS_POSIX), &err));
  ASSERT_TRUE(back);
  EXPECT_TRUE(*back == *props);
  // Bytes that are not a bag are an engine error, not a crash.
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open((fDir + "/shop.Q7B").c_str(), &db));
    sqlite3_exec(db, "UPDATE q7_info SET value=x'0102030405' WHERE key='extra'", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  StErrorContextInstaller quiet(false, true);
  back = AdoptRef(fManager->RetainExtraProperties(VFile(VString(fDir + "/shop.Q7B"), FPS_POSIX), &err));
  EXPECT_FALSE(back);
  EXPECT_EQ(VE_DBQ7_BAD_STREAM, err);
}

// A primary key named in the definition (by field UUID, else by name, in key order) is
// created with the structure and written back into the structure's definition bag.
TEST_F(DefinitionTest, PrimaryKeysFromAndToDefinitionBag) {
  VValueBagPtr bag = BagFromText(R"(<base><table name="A"><field name="x" type="4"/><field name="y" type="10"
      uuid="11111111111111111111111111111111"/><field name="z" type="4"/>
      <primary_key field_name="z"/><primary_key field_name="other" field_uuid="11111111111111111111111111111111"/>
      </table><table name="B"><field name="w" type="4"/></table></base>)");
  ASSERT_EQ(VE_OK, fBase->CreateElements(*bag, VBagLoader(true, true)));
  EXPECT_EQ((std::vector<sLONG>{3, 2}), fBase->GetPrimaryKey(1));
  EXPECT_TRUE(fBase->GetPrimaryKey(2).empty());
  // The catalogue's bag makes a second structure with the same keys.
  VValueBagPtr out = AdoptRef(fBase->RetainStructureDefinitionAsBag());
  const VBagArray* tables = out->GetElements(DBQ7BagKeys::table);
  ASSERT_TRUE(tables);
  const VBagArray* keys = tables->GetNth(1)->GetElements(DBQ7BagKeys::primary_key);
  ASSERT_TRUE(keys);
  ASSERT_EQ(2, keys->GetCount());
  VString name;
  keys->GetNth(1)->GetString(DBQ7BagKeys::field_name, name);
  EXPECT_EQ(VString("z"), name);
  VError err = VE_OK;
  VRefPtr<CDBQ7Base> copy = AdoptRef(fManager->CreateBase(fDir + "/copy.Q7B", 0, nullptr, &err));
  ASSERT_TRUE(copy) << std::hex << err;
  ASSERT_EQ(VE_OK, copy->CreateElements(*out, VBagLoader(true, true)));
  EXPECT_EQ((std::vector<sLONG>{3, 2}), copy->GetPrimaryKey(1));
  copy->Close();
}

}  // namespace vkit::test
