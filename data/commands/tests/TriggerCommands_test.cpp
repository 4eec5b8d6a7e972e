// The trigger commands inside triggers nested across two tables: saving a customer runs
// its trigger, which saves an order, whose trigger asks the commands for the level, the
// action and the attributes of each level.
#include <gtest/gtest.h>

#include <functional>

#include "data/commands/tests/MethodProcess.h"
#include "data/process/ITriggerHost.h"
#include "data/process/VBQ7TriggerManager.h"
#include "data/tests/ShopStructure.h"
#include "platform/bedrock/values/VValueBag.h"
#include "platform/dbq7/DBQ7BagKeys.h"

namespace q7::test {
namespace {

class Host : public ITriggerHost {
 public:
  std::function<sLONG(VDBQ7TableProxy*, sLONG)> fRun;
  bool IsTriggerDefined(VDBQ7TableProxy*, sLONG) override { return true; }
  bool AreAllTriggersEnabled() override { return true; }
  sLONG ExecuteTrigger(VDBLanguageContext*, VDBQ7TableProxy* table, sLONG action, champvar& result) override {
    BuildEmptyCV(kCV_Long, 0, result);
    result.SetLong(0);
    return fRun(table, action);
  }
};

TEST(TriggerCommands, NestedAcrossTwoTables) {
  ASSERT_TRUE(MethodProcess::InstallLanguage());
  TestStructure shop{ShopDefinition()};
  for (sWORD table : {kCustomers, kOrders}) {
    VValueBagPtr bag = AdoptRef(new VValueBag());
    DBQ7BagKeys::trigger_insert.Set(bag.Get(), true);
    DBQ7BagKeys::trigger_update.Set(bag.Get(), true);
    ASSERT_EQ(VE_OK, shop.Base()->GetTable(table)->SetExtraProperties(bag.Get()));
  }
  shop.Reopen();
  Host host;
  VBQ7TriggerManager::Install(shop.Base(), &shop.Tables(), &host);
  {
    MethodProcess p(shop);
    p.fBase->SetTriggerHost(&host);
    int ordersSeen = 0;
    host.fRun = [&](VDBQ7TableProxy* table, sLONG action) -> sLONG {
      if (table->GetTableNo() == kCustomers) {
        // The customer's trigger saves an order: the order's trigger runs inside it.
        VDBTableContext_dbq7_Table* orders = p.Table(kOrders);
        EXPECT_TRUE(orders->CreateRecord(0));
        EXPECT_TRUE(orders->SaveCurrentRecord(0));
        return p.Run({"outer:=#398", "outerAction:=#369"});
      }
      ++ordersSeen;
      return p.Run({"level:=#398", "action:=#369", "#399(1;a1;t1;r1)", "#399(2;a2;t2;r2)", "x:=-1", "#399(3;x;y;z)"});
    };
    VDBTableContext_dbq7_Table* customers = p.Table(kCustomers);
    ASSERT_TRUE(customers->CreateRecord(0));
    ASSERT_TRUE(customers->SaveCurrentRecord(0));
    ASSERT_EQ(ordersSeen, 1);
    EXPECT_EQ(p.Number("level"), 2);
    EXPECT_EQ(p.Number("action"), 1);  // saving a new record
    EXPECT_EQ(p.Number("a1"), 1);
    EXPECT_EQ(p.Number("t1"), kCustomers);
    EXPECT_EQ(p.Number("a2"), 1);
    EXPECT_EQ(p.Number("t2"), kOrders);
    EXPECT_EQ(p.Number("x"), -1);        // no third level: left as it was
    EXPECT_EQ(p.Number("outer"), 1);     // back in the customer's trigger
    EXPECT_EQ(p.Number("outerAction"), 1);
    // Saving the customer again: an existing record (2) outside, a new order inside.
    customers->GetCurrentRecord()->TouchField(kCode);
    ASSERT_TRUE(customers->SaveCurrentRecord(0));
    EXPECT_EQ(ordersSeen, 2);
    EXPECT_EQ(p.Number("a1"), 2);
    EXPECT_EQ(p.Number("a2"), 1);
    EXPECT_EQ(p.Number("level"), 2);
    // Outside every trigger the level is 0.
    ASSERT_EQ(p.Run({"level:=#398", "action:=#369"}), 0);
    EXPECT_EQ(p.Number("level"), 0);
    EXPECT_EQ(p.Number("action"), 0);
    p.fBase->SetTriggerHost(nullptr);
  }
  VBQ7TriggerManager::Uninstall(shop.Base());
}

}  // namespace
}  // namespace q7::test
