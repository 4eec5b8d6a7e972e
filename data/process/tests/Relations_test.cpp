// Automatic relations through the table contexts: states per relation, the records loaded
// with an order (its customer) and with a customer (its orders), the modified test and the
// save that follow them, and tables excluded from activation.
#include <gtest/gtest.h>

#include "data/TableFunctions.h"
#include "data/process/DataServices.h"
#include "data/process/RecordChooser.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7Relation.h"
#include "platform/dbq7/DBQ7BagKeys.h"
#include "data/process/FieldTransfers.h"
#include "data/process/tests/ProcessData.h"
#include "data/tests/ShopStructure.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"

namespace q7::test {
namespace {

class Relations : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallDataServices();
    // Customers 10 and 20; orders 1 and 2 of customer 10, order 3 of customer 20.
    Set(kCustomers, {{kCode, 10}});
    Set(kCustomers, {{kCode, 20}});
    Set(kOrders, {{kCustomerID, 10}});
    Set(kOrders, {{kCustomerID, 10}});
    Set(kOrders, {{kCustomerID, 20}});
  }
  void Set(sWORD table, std::initializer_list<std::pair<sWORD, sLONG>> values) {
    VDBTableContext_dbq7_Table* t = fP.Table(table);
    ASSERT_TRUE(t->CreateRecord(0));
    for (auto [field, value] : values) Write(table, field, value);
    ASSERT_TRUE(t->SaveCurrentRecord(0));
    t->UnloadCurrentRecord(false);
  }
  void Write(sWORD table, sWORD field, sLONG value) { ASSERT_EQ(0, fP.WriteLong(table, field, value)); }
  sLONG Read(sWORD table, sWORD field) { return fP.ReadNumber(table, field); }

  TestStructure fShop{ShopDefinition()};
  Process fP{fShop};
};

TEST_F(Relations, StatesOfOneRelation) {
  VDBTableContext_dbq7_Table* orders = fP.Table(kOrders);
  EXPECT_EQ(orders->GetAutoAller(kCustomerID), kLinkAsStructure);
  EXPECT_EQ(orders->GetAutoAller(kTotal), kLinkKeep);  // no relation there
  EXPECT_TRUE(orders->SetLinkAutoLoad(kCustomerID, kLinkKeep, kLinkKeep));
  EXPECT_EQ(orders->GetAutoAller(kCustomerID), kLinkAsStructure);
  EXPECT_FALSE(orders->WithAutoManyToOneLink(kCustomerID));
  orders->SetLinkAutoLoad(kCustomerID, kLinkAutomatic, kLinkKeep);
  EXPECT_EQ(orders->GetAutoAller(kCustomerID), kLinkAutomatic);
  EXPECT_EQ(orders->GetAutoRetour(kCustomerID), kLinkAsStructure);
  EXPECT_TRUE(orders->WithAutoManyToOneLink(kCustomerID));
  // All relations of the customers: those ending there made automatic one-to-many.
  fP.Table(kCustomers)->SetLinkAutoLoadAllFields(kLinkManual, kLinkAutomatic);
  EXPECT_EQ(orders->GetAutoRetour(kCustomerID), kLinkAutomatic);
  EXPECT_TRUE(fP.Table(kCustomers)->IsAutoOneToManyLinkTarget(kCode));
  EXPECT_FALSE(fP.Table(kCustomers)->IsAutoOneToManyLinkTarget(kName));
  sWORD destination = 0;
  EXPECT_EQ(orders->GetLinkDestination(kCustomerID, &destination), fP.Table(kCustomers));
  EXPECT_EQ(destination, kCode);
  // Forced automatic for the whole process.
  orders->SetLinkAutoLoad(kCustomerID, kLinkManual, kLinkKeep);
  EXPECT_FALSE(orders->WithAutoManyToOneLink(kCustomerID));
  fP.fBase->SetForcedLinksAuto(true, false);
  EXPECT_TRUE(orders->WithAutoManyToOneLink(kCustomerID));
}

TEST_F(Relations, LoadingAnOrderLoadsItsCustomerAndSavingFollows) {
  VDBTableContext_dbq7_Table* orders = fP.Table(kOrders);
  VDBTableContext_dbq7_Table* customers = fP.Table(kCustomers);
  orders->SetLinkAutoLoad(kCustomerID, kLinkAutomatic, kLinkKeep);
  orders->AllRecords(kLoadActivateManyToOne);
  EXPECT_EQ(Read(kCustomers, kCode), 10);
  EXPECT_EQ(customers->GetCurrentSelectedRecordNumber(), 0);
  EXPECT_EQ(customers->CountSelectedRecords(), 1);
  // Without activation the customer stays.
  ASSERT_TRUE(orders->GotoSelectedRecord(2, 0));
  EXPECT_EQ(Read(kCustomers, kCode), 10);
  ASSERT_TRUE(orders->GotoSelectedRecord(2, kLoadActivateManyToOne));
  EXPECT_EQ(Read(kCustomers, kCode), 20);
  // A change of the related record counts for the order, and is saved with it.
  std::set<VDBTableContext*> related;
  orders->GetAutomaticManyToOneContexts(related);
  EXPECT_EQ(related, (std::set<VDBTableContext*>{customers}));
  EXPECT_FALSE(orders->IsCurrentRecordModified(true));
  champvar name;
  VStringToCV(VString("Changed"), name);
  ASSERT_EQ(0, setcrit(fShop.Table(kCustomers), kName, name, fP.fLanguage.Get()));
  EXPECT_FALSE(orders->IsCurrentRecordModified(false));
  EXPECT_TRUE(orders->IsCurrentRecordModified(true));
  EXPECT_TRUE(orders->SaveCurrentRecord(kSaveRelatedRecords));
  EXPECT_EQ(Sqlite3(fShop.Path("app.Q7D"), "select F1 from T1 where F2=20"), "Changed\n");
  // Relate-one from the field: the customer's context gets that record alone.
  customers->AllRecords(0);
  ASSERT_TRUE(orders->GotoSelectedRecord(0, 0));
  orders->ActivateManyToOneLink(kCustomerID, false);
  EXPECT_EQ(customers->CountSelectedRecords(), 1);
  EXPECT_EQ(Read(kCustomers, kCode), 10);
}

TEST_F(Relations, RelateManySelectsTheOrdersOfACustomer) {
  VDBTableContext_dbq7_Table* customers = fP.Table(kCustomers);
  VDBTableContext_dbq7_Table* orders = fP.Table(kOrders);
  customers->AllRecords(0);
  customers->ActivateOneToManyLinks();
  EXPECT_EQ(orders->CountSelectedRecords(), 2);
  EXPECT_EQ(Read(kOrders, kCustomerID), 10);
  // An excluded table is left alone; excluded twice, one inclusion keeps it excluded.
  ASSERT_TRUE(customers->GotoSelectedRecord(1, 0));
  orders->ExcludeFromAutoLinkActivation();
  orders->ExcludeFromAutoLinkActivation();
  orders->IncludeInAutoLinkActivation();
  customers->ActivateOneToManyLinks();
  EXPECT_EQ(Read(kOrders, kCustomerID), 10);
  std::vector<uint8_t> states;
  fP.fBase->FillTableReadOnlyStates(states);
  EXPECT_EQ(states[kOrders - 1], 255);
  orders->IncludeInAutoLinkActivation();
  customers->ActivateOneToManyLinks();
  EXPECT_EQ(orders->CountSelectedRecords(), 1);
  EXPECT_EQ(Read(kOrders, kCustomerID), 20);
}

}  // namespace
}  // namespace q7::test

namespace q7::test {
namespace {

// A new order added to the selection takes its customer's code from the customer current
// when its relation fills automatically; it is saved and becomes the last entry.
TEST_F(Relations, ANewRecordAddedToTheSelectionIsFilledFromItsRelation) {
  VRefPtr<CDBQ7Relation> relation = AdoptRef(RetainManyToOneDBQ7Relation(fShop.Table(kOrders), kCustomerID));
  ASSERT_TRUE(relation);
  VValueBagPtr bag = AdoptRef(new VValueBag());
  DBQ7BagKeys::entry_autofill.Set(bag.Get(), true);
  ASSERT_EQ(fShop.Base()->SetRelationExtraProperties(relation.Get(), bag.Get()), VE_OK);
  fP.Table(kCustomers)->AllRecords(0);
  ASSERT_TRUE(fP.Table(kCustomers)->GotoSelectedRecord(1, 0));  // customer 20
  VDBTableContext_dbq7_Table* orders = fP.Table(kOrders);
  orders->AllRecords(0);
  ASSERT_TRUE(orders->AddNewRecordToSelection());
  EXPECT_EQ(orders->CountSelectedRecords(), 4);
  EXPECT_EQ(orders->GetCurrentSelectedRecordNumber(), 3);
  EXPECT_EQ(Read(kOrders, kCustomerID), 20);
  EXPECT_EQ(Sqlite3(fShop.Path("app.Q7D"), "select count(*) from T2 where F1=20"), "2\n");
}

}  // namespace
}  // namespace q7::test

namespace q7::test {
namespace {

sLONG gChooserCalls = 0;
sLONG PickSecond(CDBQ7Selection* selection, VDBQ7TableProxy*, sWORD, sWORD, void*) {
  ++gChooserCalls;
  return selection->CountRecordsInSelection() >= 2 ? 2 : 0;
}

// The customer of an order chosen from the code entered: one match is taken at once,
// several go to the chooser (none installed: cancelled), none refuses.
TEST_F(Relations, ChoosingTheRelatedRecord) {
  Set(kCustomers, {{kCode, 20}});  // a second customer 20
  VDBTableContext_dbq7_Table* orders = fP.Table(kOrders);
  VDBTableContext_dbq7_Table* customers = fP.Table(kCustomers);
  customers->AllRecords(0);
  const sLONG second20 = customers->GetRecordNumber(2);
  orders->AllRecords(0);  // order 1, of customer 10
  gChooserCalls = 0;
  SetRecordChooser(&PickSecond);
  EXPECT_TRUE(orders->ChooseManyToOneRecord(false, kCustomerID, false, 0, false, nullptr));
  EXPECT_EQ(gChooserCalls, 0);
  EXPECT_EQ(Read(kCustomers, kCode), 10);
  EXPECT_EQ(customers->CountSelectedRecords(), 1);
  Write(kOrders, kCustomerID, 20);
  EXPECT_TRUE(orders->ChooseManyToOneRecord(false, kCustomerID, false, 0, false, nullptr));
  EXPECT_EQ(gChooserCalls, 1);
  EXPECT_EQ(customers->GetCurrentLoadedRecordNumber(), second20);
  SetRecordChooser(nullptr);
  EXPECT_FALSE(orders->ChooseManyToOneRecord(false, kCustomerID, false, 0, false, nullptr));
  Write(kOrders, kCustomerID, 99);
  EXPECT_FALSE(orders->ChooseManyToOneRecord(false, kCustomerID, false, 0, false, nullptr));
  EXPECT_TRUE(orders->ChooseManyToOneRecord(false, kTotal, false, 0, false, nullptr));  // no relation there
}

}  // namespace
}  // namespace q7::test
