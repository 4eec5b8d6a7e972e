// The virtual structure: titles given in an order, hidden tables and fields, titles dropped
// by a later call, and the Design environment's wider view.
#include <gtest/gtest.h>

#include "app/processes/VQ7ProcessGlobals.h"
#include "data/TableFunctions.h"
#include "data/VVirtualStructure.h"
#include "data/tests/ShopStructure.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/DBQ7BagKeys.h"

namespace q7::test {

using namespace vkit;

class VirtualStructure : public ::testing::Test {
 protected:
  VirtualStructure() : fShop(ShopDefinition()) {}
  VVirtualStructure& Display() { return *GetVirtualStructure(false); }
  void TableTitles(std::initializer_list<std::pair<const char*, sWORD>> titles) {
    std::vector<StVirtualTable> list;
    for (auto [name, n] : titles) list.push_back({VString(name), fShop.Table(n)});
    EXPECT_TRUE(Display().SetVirtualTables(list));
  }
  void FieldTitles(sWORD table, std::initializer_list<std::pair<const char*, sWORD>> titles) {
    VRefPtr<VectorOfStVirtualField> fields = AdoptRef(new VectorOfStVirtualField());
    for (auto [name, n] : titles) fields->push_back({VString(name), n});
    EXPECT_TRUE(Display().SetVirtualFields(fShop.Table(table), fields.Get()));
  }
  std::vector<sWORD> Tables() {
    std::vector<VDBQ7TableProxy*> proxies;
    GetVisibleTables(proxies, true);
    std::vector<sWORD> numbers;
    for (auto* p : proxies) numbers.push_back(p->GetTableNo());
    return numbers;
  }
  std::vector<sWORD> Fields(sWORD table) {
    std::vector<sWORD> fields;
    GetVisibleFields(fShop.Table(table), fields, true);
    return fields;
  }
  VString TableName(sWORD table) {
    VString name;
    GetVirtualTableName(fShop.Table(table), name, false);
    return name;
  }
  VString FieldName(sWORD table, sWORD field) {
    VString name;
    GetVirtualFieldName(fShop.Table(table), field, name, false);
    return name;
  }
  TestStructure fShop;
};

TEST_F(VirtualStructure, EmptyShowsTheStructure) {
  EXPECT_FALSE(Display().IsDefinedForTablesOrFields());
  EXPECT_EQ(TableName(kCustomers), VString("Customers"));
  EXPECT_EQ(Tables(), (std::vector<sWORD>{1, 2, 3, 4}));
  EXPECT_EQ(Fields(kOrders), (std::vector<sWORD>{1, 2, 3}));
  EXPECT_EQ(FindTableNoByVirtualName(VString("Orders"), false), kOrders);
  EXPECT_TRUE(IsVirtualTableVisible(fShop.Table(kOrders), true));
  EXPECT_TRUE(IsVirtualFieldValid(fShop.Table(kOrders), kTotal));
  EXPECT_FALSE(IsVirtualFieldValid(fShop.Table(kOrders), 9));
  // Invisible and trashed tables are left out, except for the Design environment's process.
  ASSERT_TRUE(fShop.Table(kLines)->SetTrashedFlag(true, fShop.Context()));
  EXPECT_EQ(Tables(), (std::vector<sWORD>{1, 2, 4}));
  structprocess = theprocessid;
  EXPECT_EQ(Tables(), (std::vector<sWORD>{1, 2, 3, 4}));
  structprocess = kNoProcess;
}

TEST_F(VirtualStructure, TableTitlesInTheirOrderHideTheOthers) {
  TableTitles({{"Sales", kOrders}, {"", kCustomers}});
  EXPECT_EQ(Tables(), (std::vector<sWORD>{kOrders, kCustomers}));
  struct Case { sWORD table; const char* name; bool visible; };
  const Case cases[] = {{kOrders, "Sales", true}, {kCustomers, "Customers", true}, {kLines, "", false}, {kKinds, "", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(TableName(c.table), VString(c.name)) << c.table;
    EXPECT_EQ(IsVirtualTableVisible(fShop.Table(c.table), false), c.visible) << c.table;
  }
  EXPECT_EQ(FindTableNoByVirtualName(VString("Sales"), false), kOrders);
  EXPECT_EQ(FindTableNoByVirtualName(VString("Orders"), false), 0);
  EXPECT_EQ(FindTableNoByVirtualName(VString("Kinds"), false), 0);
  EXPECT_TRUE(Fields(kKinds).empty());
  EXPECT_EQ(FieldName(kKinds, 1), VString());
  EXPECT_EQ(Fields(kOrders), (std::vector<sWORD>{1, 2, 3}));
  EXPECT_EQ(Display().GetNthTable(1), fShop.Table(kOrders));
  EXPECT_EQ(Display().GetNthTable(3), nullptr);
  EXPECT_EQ(Display().GetNextTableIndex(2), 0);
  EXPECT_EQ(Display().GetNextTableIndex(-1), 0);
  EXPECT_EQ(Display().RetainNthVirtualTable(0), nullptr);
  // The subtable proxy of a listed master keeps its fields.
  std::vector<sWORD> subFields;
  GetVisibleFields(fShop.Table(kCustomers)->GetSubTable(kLinesField), subFields, true);
  EXPECT_EQ(subFields, (std::vector<sWORD>{1, 2, 3}));
  VString decorated;
  GetVirtualDecoratedFieldName(fShop.Table(kOrders), kTotal, decorated, false);
  EXPECT_EQ(decorated, VString("[Sales]Total"));
}

TEST_F(VirtualStructure, FieldTitlesAloneRenameOneTable) {
  FieldTitles(kOrders, {{"Amount", kTotal}, {"Buyer", kCustomerID}});
  EXPECT_TRUE(Display().IsDefinedForTablesOrFields());
  EXPECT_EQ(TableName(kOrders), VString("Orders"));
  EXPECT_EQ(Fields(kOrders), (std::vector<sWORD>{kTotal, kCustomerID}));
  struct Case { sWORD table; sWORD field; const char* name; bool valid; };
  const Case cases[] = {
      {kOrders, kTotal, "Amount", true}, {kOrders, kCustomerID, "Buyer", true}, {kOrders, kMemo, "", false},
      {kCustomers, kName, "Name", true}, {kCustomers, 99, "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FieldName(c.table, c.field), VString(c.name)) << c.field;
    EXPECT_EQ(IsVirtualFieldValid(fShop.Table(c.table), c.field), c.valid) << c.field;
  }
  EXPECT_EQ(FindFieldNoByVirtualName(fShop.Table(kOrders), VString("amount"), false), kTotal);
  EXPECT_EQ(FindFieldNoByVirtualName(fShop.Table(kOrders), VString("Total"), false), 0);
  EXPECT_EQ(Fields(kCustomers), (std::vector<sWORD>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Tables(), (std::vector<sWORD>{1, 2, 3, 4}));
}

TEST_F(VirtualStructure, LaterCallsKeepOrDropTitles) {
  TableTitles({{"Sales", kOrders}, {"People", kCustomers}});
  FieldTitles(kOrders, {{"Amount", kTotal}});
  EXPECT_EQ(TableName(kOrders), VString("Sales"));  // field titles keep the table's title
  TableTitles({{"Sales again", kOrders}});
  EXPECT_EQ(Fields(kOrders), (std::vector<sWORD>{kTotal}));  // kept by a later table-titles call
  TableTitles({{"People", kCustomers}});
  EXPECT_EQ(TableName(kOrders), VString());
  TableTitles({{"Sales", kOrders}});
  EXPECT_EQ(Fields(kOrders), (std::vector<sWORD>{1, 2, 3}));  // its field titles went with it
}

TEST_F(VirtualStructure, CapturedFieldsSkipDeletedOnes) {
  ASSERT_EQ(VE_OK, fShop.Base()->DeleteField(kCustomers, kNotes));
  VReleaseList release;
  fShop.Table(kCustomers)->SynchronizeFromDBQ7Table(false, nullptr, nullptr, release);
  ReleaseAll(release);
  TableTitles({{"People", kCustomers}});
  EXPECT_EQ(Fields(kCustomers), (std::vector<sWORD>{1, 2, 4, 5, 6}));
  // A field added after the title shows only after the next table-titles call.
  DBQ7FieldDef added;
  added.fName = "Late";
  VRefPtr<CDBQ7Field> f = AdoptRef(fShop.Base()->AddField(kCustomers, added));
  fShop.Table(kCustomers)->SynchronizeFromDBQ7Table(false, nullptr, nullptr, release);
  ReleaseAll(release);
  EXPECT_EQ(Fields(kCustomers), (std::vector<sWORD>{1, 2, 4, 5, 6}));
  TableTitles({{"People", kCustomers}});
  EXPECT_EQ(Fields(kCustomers), (std::vector<sWORD>{1, 2, 4, 5, 6, 7}));
}

TEST_F(VirtualStructure, BadInputAndNoDatabase) {
  TableTitles({{"People", kCustomers}});
  VString name("x");
  GetVirtualTableName(nullptr, name, false);
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_FALSE(IsVirtualTableVisible(nullptr, false));
  EXPECT_FALSE(IsVirtualFieldValid(nullptr, 1));
  EXPECT_FALSE(IsVirtualFieldValid(fShop.Table(kCustomers), -3));
  EXPECT_EQ(FindFieldNoByVirtualName(nullptr, VString("Name"), false), 0);
  std::vector<sWORD> fields{9};
  GetVisibleFields(nullptr, fields, true);
  EXPECT_TRUE(fields.empty());
  // Without a running database the structure names are used.
  ClearApplicationTables();
  EXPECT_EQ(GetVirtualStructure(false), nullptr);
  GetVirtualTableName(fShop.Table(kOrders), name, false);
  EXPECT_EQ(name, VString("Orders"));
  std::vector<VDBQ7TableProxy*> tables{nullptr};
  GetVisibleTables(tables, true);
  EXPECT_TRUE(tables.empty());
}

}  // namespace q7::test
