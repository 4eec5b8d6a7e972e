// Table proxies: legacy type codes, subtables, lookups by number, synchronisation.
#include <gtest/gtest.h>

#include "data/tests/ShopStructure.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/DBQ7BagKeys.h"

namespace q7::test {

using namespace vkit;

class TableProxies : public ::testing::Test {
 protected:
  TableProxies() : fShop(ShopDefinition()) {}
  TestStructure fShop;
};

TEST_F(TableProxies, TheStructureIsPlainSqlite) {
  ASSERT_TRUE(fShop.InitOK());
  const std::string schema = Sqlite3(fShop.Path("app.Q7D"), ".schema");
  for (const char* table : {"TABLE IF NOT EXISTS \"T1\"", "TABLE IF NOT EXISTS \"T2\"", "TABLE IF NOT EXISTS \"T3\"", "CREATE INDEX \"X1\" ON \"T1\"(\"F2\")"})
    EXPECT_NE(schema.find(table), std::string::npos) << table << " in\n" << schema;
  EXPECT_EQ(Sqlite3(fShop.Path("app.Q7B"), "SELECT name FROM q7_table ORDER BY num"), "Customers\nOrders\nLines\nKinds\n");
  EXPECT_EQ(Sqlite3(fShop.Path("app.Q7B"), "SELECT count(*) FROM q7_relation"), "2\n");
}

TEST_F(TableProxies, LegacyTypeCodesOfEveryEngineKind) {
  VValueBagPtr uuidStorage = AdoptRef(new VValueBag());
  DBQ7BagKeys::store_as_UUID.Set(uuidStorage.Get(), true);
  ASSERT_EQ(VE_OK, fShop.Base()->GetTable(kKinds)->GetNthField(17)->SetExtraProperties(uuidStorage.Get()));
  struct Case { sWORD field; uint8_t code; sWORD length; uint8_t valueKind; };
  const Case cases[] = {
      {1, 6, 0, 6},    {2, 9, 0, 9},   {3, 8, 0, 8},    {4, 9, 0, 9},    {5, 25, 0, 25}, {6, 1, 0, 1},
      {7, 35, 0, 1},   {8, 4, 0, 4},   {9, 11, 0, 11},  {10, 0, 255, 33}, {11, 2, 0, 33}, {12, 2, 0, 33},
      {13, 3, 0, 10},  {14, 5, 0, 5},  {15, 30, 0, 30}, {16, 38, 0, 38}, {17, 0, 0, 33},  {18, 9, 0, 9},
      {0, 5, 0, 5},    {-1, 5, 0, 5},  {19, 5, 0, 5},   {32767, 5, 0, 5},
  };
  VDBQ7TableProxy* kinds = fShop.Table(kKinds);
  for (const Case& c : cases) {
    sWORD length = -1;
    EXPECT_EQ(GetFieldKind(kinds, c.field, &length), c.code) << c.field;
    EXPECT_EQ(length, c.length) << c.field;
    EXPECT_EQ(GetFieldKind(kinds, c.field, nullptr, true), c.valueKind) << c.field;
  }
  EXPECT_EQ(GetFieldKind(static_cast<const VDBQ7TableProxy*>(nullptr), 1), 5);
  EXPECT_EQ(GetFieldKind(static_cast<const CDBQ7Field*>(nullptr)), 5);
  // The stored codes are those of construction.
  EXPECT_EQ(kinds->GetEntry(7)->fKind, 35);
  EXPECT_EQ(fShop.Table(kCustomers)->GetEntry(kLinesField)->fKind, 7);
}

TEST_F(TableProxies, SubtablesArePresentedThroughTheirMaster) {
  VDBQ7TableProxy* customers = fShop.Table(kCustomers);
  VDBQ7TableProxy* lines = fShop.Table(kLines);
  VDBQ7TableProxy* sub = customers->GetSubTable(kLinesField);
  ASSERT_TRUE(sub);
  EXPECT_EQ(sub->GetTableNo(), 0);
  EXPECT_EQ(sub->GetFieldCount(), 3);
  EXPECT_FALSE(sub->AreTriggersActive());
  EXPECT_TRUE(customers->AreTriggersActive());
  EXPECT_EQ(lines->GetLinkedProxy(), sub);
  EXPECT_EQ(sub->GetLinkedProxy(), lines);
  EXPECT_TRUE(IsFieldSubTable(customers, kLinesField));
  EXPECT_FALSE(IsFieldSubTable(customers, kName));
  EXPECT_EQ(customers->FindSubTable(sub), kLinesField);
  sWORD field = 0;
  EXPECT_EQ(GetMasterCritHandle(sub, &field), customers);
  EXPECT_EQ(field, kLinesField);
  EXPECT_EQ(GetMasterCritHandle(customers, &field), nullptr);
  EXPECT_EQ(field, 0);
  EXPECT_EQ(GetMasterTable(sub), kCustomers);
  EXPECT_EQ(GetMasterTable(lines), kLines);
  EXPECT_EQ(GetCritHandle(customers, 0), customers);
  EXPECT_EQ(GetCritHandle(customers, kLinesField), sub);
  EXPECT_EQ(GetCritHandle(customers, kName), nullptr);
  VString name;
  GetFieldName(sub, kQty, name);
  EXPECT_EQ(name, VString("Qty"));
}

TEST_F(TableProxies, BadInputGivesNeutralAnswers) {
  VDBQ7TableProxy* customers = fShop.Table(kCustomers);
  for (const VDBQ7TableProxy* table : {static_cast<VDBQ7TableProxy*>(nullptr), customers}) {
    for (sWORD field : {sWORD(0), sWORD(-1), sWORD(-32768), sWORD(7), sWORD(32767)}) {
      VString name("x");
      GetFieldName(table, field, name);
      EXPECT_TRUE(name.IsEmpty());
      EXPECT_EQ(GetFieldKind(table, field), 5);
      EXPECT_FALSE(IsFieldSubTable(table, field));
      EXPECT_FALSE(IsFieldUnique(table, field));
      EXPECT_FALSE(IsFieldIndexable(table, field));
      EXPECT_FALSE(IsFieldIndexed(table, field));
      EXPECT_EQ(GetFieldExtraProperties(table, field), nullptr);
      if (table) {
        EXPECT_EQ(table->RetainDBQ7Field(field), nullptr);
        EXPECT_EQ(table->GetSubTable(field), nullptr);
      }
    }
  }
  // A proxy without database nor engine table answers as a deleted table.
  VDBQ7TableProxy lone(static_cast<VDBQ7TableProxyList*>(nullptr), nullptr);
  std::vector<sWORD> fields{1};
  lone.GetValidFields(fields);
  EXPECT_TRUE(fields.empty());
  EXPECT_EQ(lone.GetFieldCount(), 0);
  EXPECT_FALSE(lone.MatchUUID(VUUID()));
  EXPECT_FALSE(lone.SetTrashedFlag(true, nullptr));
  VReleaseList release;
  bool changed = true;
  lone.SynchronizeFromDBQ7Table(true, &changed, nullptr, release);
  EXPECT_FALSE(changed);
  EXPECT_TRUE(lone.BuildSubTableProxies(nullptr));  // no subtable field to resolve
  VString name("x");
  GetName(nullptr, name);
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_FALSE(IsExposedWithREST(nullptr));
  EXPECT_EQ(CreateSet(nullptr), nullptr);
  EXPECT_EQ(GetMasterTable(nullptr), 0);
  EXPECT_EQ(GetTableDatabase(nullptr), nullptr);
  for (sWORD n : {sWORD(0), sWORD(-1), sWORD(5), sWORD(32767)}) EXPECT_EQ(GetCritHandle(n), nullptr) << n;
  EXPECT_EQ(GetCritHandle(static_cast<VDBQ7TableProxyList*>(nullptr), 1), nullptr);
  EXPECT_EQ(GetCritHandle(static_cast<VDBQ7TableProxy*>(nullptr), 3), nullptr);
  ClearApplicationTables();
  EXPECT_EQ(GetCritHandle(1), nullptr);
  EXPECT_EQ(GetLastTableNo(), 0);
  EXPECT_EQ(GetFirstTableNo(), 0);
  EXPECT_FALSE(VTableIterator());
}

TEST_F(TableProxies, ReadersAndIterators) {
  VDBQ7TableProxy* customers = fShop.Table(kCustomers);
  EXPECT_TRUE(IsFieldIndexed(customers, kCode));
  EXPECT_TRUE(IsFieldIndexedOrPending(customers, kCode));
  EXPECT_FALSE(IsFieldIndexed(customers, kName));
  EXPECT_FALSE(IsFieldIndexable(customers, kPhoto));
  EXPECT_TRUE(IsExposedWithREST(customers));
  EXPECT_TRUE(customers->MatchUUID(fShop.Base()->GetTable(1)->GetUUID()));
  EXPECT_FALSE(customers->MatchUUID(fShop.Base()->GetTable(2)->GetUUID()));
  std::unique_ptr<CDBQ7Set> set(CreateSet(customers));
  EXPECT_TRUE(set);
  std::vector<sWORD> tables;
  for (VTableIterator it; it; ++it) tables.push_back(it.GetTableNo());
  EXPECT_EQ(tables, (std::vector<sWORD>{1, 2, 3, 4}));
  std::vector<sWORD> fields;
  for (VFieldIterator it(customers); it; ++it) fields.push_back(it.GetField());
  EXPECT_EQ(fields, (std::vector<sWORD>{1, 2, 3, 4, 5, 6}));
}

TEST_F(TableProxies, SynchronisationCountsChanges) {
  VDBQ7TableProxy* customers = fShop.Table(kCustomers);
  CDBQ7Base* base = fShop.Base();
  VReleaseList release;
  bool changed = true;
  sLONG changes = 0;
  customers->SynchronizeFromDBQ7Table(false, &changed, &changes, release);
  EXPECT_FALSE(changed);
  EXPECT_EQ(changes, 0);

  // integer -> long integer: one change; a field added: none.
  ASSERT_EQ(VE_OK, base->ChangeFieldKind(kCustomers, kCount, DBQ7_Long));
  DBQ7FieldDef added;
  added.fName = "Added";
  added.fKind = DBQ7_Real;
  VRefPtr<CDBQ7Field> f = AdoptRef(base->AddField(kCustomers, added));
  customers->SynchronizeFromDBQ7Table(false, &changed, &changes, release);
  EXPECT_TRUE(changed);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(GetFieldKind(customers, kCount), 9);
  EXPECT_EQ(customers->GetFieldCount(), 7);
  EXPECT_EQ(GetFieldKind(customers, 7), 1);
  // The subtable proxy follows its table's field changes, and counts its own change.
  ASSERT_EQ(VE_OK, base->ChangeFieldKind(kLines, kQty, DBQ7_Real));
  fShop.Table(kLines)->SynchronizeFromDBQ7Table(false, nullptr, &changes, release);
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(GetFieldKind(customers->GetSubTable(kLinesField), kQty), 1);

  // A deleted field: one change, its number gone from the valid fields.
  ASSERT_EQ(VE_OK, base->DeleteField(kCustomers, kNotes));
  changes = 0;
  customers->SynchronizeFromDBQ7Table(false, &changed, &changes, release);
  EXPECT_EQ(changes, 1);
  std::vector<sWORD> valid;
  customers->GetValidFields(valid);
  EXPECT_EQ(valid, (std::vector<sWORD>{1, 2, 4, 5, 6, 7}));
  EXPECT_EQ(GetFieldKind(customers, kNotes), 5);
  std::vector<sLONG> stamps;
  customers->GetFieldsStamps(stamps);
  EXPECT_EQ(stamps[kNotes - 1], 0);
  std::vector<sWORD> iterated;
  for (VFieldIterator it(customers); it; ++it) iterated.push_back(it.GetField());
  EXPECT_EQ(iterated, valid);
  EXPECT_FALSE(release.empty());
  ReleaseAll(release);
}

TEST_F(TableProxies, ConvertedSubtableFieldDisconnectsItsProxy) {
  VDBQ7TableProxy* customers = fShop.Table(kCustomers);
  VDBQ7TableProxy* lines = fShop.Table(kLines);
  VDBQ7TableProxy* sub = customers->GetSubTable(kLinesField);
  ASSERT_TRUE(sub);
  ASSERT_EQ(VE_OK, fShop.Base()->ChangeFieldKind(kCustomers, kLinesField, DBQ7_Long));
  VReleaseList release;
  sLONG changes = 0;
  customers->SynchronizeFromDBQ7Table(false, nullptr, &changes, release);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(customers->GetSubTable(kLinesField), nullptr);
  // The orphan stays readable: invisible, trashed, without fields.
  EXPECT_FALSE(sub->IsVisible());
  EXPECT_TRUE(sub->IsTrashed());
  std::vector<sWORD> valid;
  sub->GetValidFields(valid);
  EXPECT_TRUE(valid.empty());
  EXPECT_EQ(sub->RetainDBQ7Table(), nullptr);
  EXPECT_EQ(lines->GetLinkedProxy(), nullptr);
  EXPECT_EQ(GetMasterCritHandle(sub), customers);
  ReleaseAll(release);
}

TEST_F(TableProxies, DeletedTableAndTrashedFlag) {
  VDBQ7TableProxy* orders = fShop.Table(kOrders);
  EXPECT_TRUE(orders->SetTrashedFlag(true, fShop.Context()));
  EXPECT_TRUE(orders->IsTrashed());
  VReleaseList release;
  orders->SynchronizeFromDBQ7Table(false, nullptr, nullptr, release);
  EXPECT_TRUE(orders->IsTrashed());
  EXPECT_FALSE(orders->SynchronizeDeletedDBQ7Table(VUUID(true), release));
  const VUUID id = fShop.Base()->GetTable(kOrders)->GetUUID();
  EXPECT_TRUE(orders->SynchronizeDeletedDBQ7Table(id, release));
  EXPECT_FALSE(orders->IsVisible());
  EXPECT_FALSE(orders->SetTrashedFlag(false, fShop.Context()));
  VString name("x");
  GetName(orders, name);
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_EQ(GetFieldKind(orders, kTotal), 5);
  ReleaseAll(release);
  // The flag was stored: a new proxy reads it.
  fShop.Reopen();
  EXPECT_TRUE(fShop.Table(kOrders)->IsTrashed());
  EXPECT_TRUE(fShop.Table(kCustomers)->GetSubTable(kLinesField));
}

TEST_F(TableProxies, StructureSynchronisationAddsTablesAndCountsChanges) {
  CDBQ7Base* base = fShop.Base();
  VRefPtr<CDBQ7Table> added = AdoptRef(base->CreateTable(TestTableDef("Notes", {{"Text", DBQ7_Text}})));
  ASSERT_TRUE(added);
  ASSERT_EQ(VE_OK, base->DeleteField(kKinds, 1));
  VReleaseList release;
  sLONG changes = 0;
  EXPECT_EQ(GetCritHandle(5), nullptr);
  fShop.Tables().SynchronizeFromDBQ7Structure(false, &changes, release);
  EXPECT_EQ(changes, 1);
  ASSERT_TRUE(GetCritHandle(5));
  EXPECT_EQ(GetLastTableNo(), 5);
  EXPECT_EQ(GetFieldKind(GetCritHandle(5), 1), 2);
  EXPECT_EQ(GetFieldKind(fShop.Table(kKinds), 1), 5);
  ReleaseAll(release);
  EXPECT_TRUE(release.empty());
}

}  // namespace q7::test
