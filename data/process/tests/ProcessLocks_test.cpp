// A cooperative process and a preemptive one contend for one record: the second gets it
// read-only with the holder's identity, its deletion of the selection leaves the record in
// "LockedSet", and once the first lets go it can change the record.
#include "app/tests/ProcessTestSupport.h"
#include "data/process/DataServices.h"
#include "data/process/FieldTransfers.h"
#include "data/process/tests/ProcessData.h"
#include "data/tests/ShopStructure.h"
#include "language/values/cell/ValueCell.h"

namespace q7test {

using namespace q7::test;

TEST_F(ProcessTest, ACooperativeAndAPreemptiveProcessContendForARecord) {
  InstallDataServices();
  TestStructure shop(ShopDefinition());
  {
    Process setup(shop);
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(setup.Table(kCustomers)->CreateRecord(0));
      ASSERT_TRUE(setup.Table(kCustomers)->SaveCurrentRecord(0));
    }
  }
  std::atomic<int> step{0};
  std::atomic<sLONG> holder{0}, record{-1};
  Start("Holder", [&](VQ7TaskConcrete* p) {
    Process data(shop);
    VDBBaseContext_dbq7::UpdateDBQ7BaseContextExtraData(data.fBase->GetDBQ7BaseContext(), p, false);
    VDBTableContext_dbq7_Table* t = data.Table(kCustomers);
    t->AllRecords(0);
    EXPECT_FALSE(t->IsCurrentRecordReadOnly());
    holder = p->GetProcessNumber();
    record = t->GetCurrentLoadedRecordNumber();
    step = 1;
    while (step < 2 && !p->GetTask()->IsDying()) VTaskMgr::Get()->YieldNow();
    t->UnloadCurrentRecord(false);  // lets go
    step = 3;
    while (step < 4 && !p->GetTask()->IsDying()) VTaskMgr::Get()->YieldNow();
  });
  Start("Writer", [&](VQ7TaskConcrete* p) {
    while (step < 1 && !p->GetTask()->IsDying()) p->FreezeOrSleep(2);
    Process data(shop);
    VDBTableContext_dbq7_Table* t = data.Table(kCustomers);
    EXPECT_TRUE(t->GotoRecord(record, 0));
    EXPECT_TRUE(t->IsCurrentRecordReadOnly());
    sLONG process = 0, user = 0;
    VString userName, host, name;
    EXPECT_EQ(t->WhoLockedCurrentRecord(&process, &user, userName, host, name), 1);
    EXPECT_EQ(process, holder.load());
    EXPECT_EQ(name.ToUTF8(), "Holder");
    EXPECT_FALSE(host.IsEmpty());
    t->AllRecords(0);
    EXPECT_TRUE(t->DeleteSelectedRecords(data.fLanguage.Get()));
    VRefPtr<VNamedSet> locked = data.Set("LockedSet");
    EXPECT_TRUE(locked && locked->Count() == 1 && locked->IsSelected(record));
    step = 2;
    while (step < 3 && !p->GetTask()->IsDying()) p->FreezeOrSleep(2);
    EXPECT_TRUE(t->GotoRecord(record, 0));
    EXPECT_FALSE(t->IsCurrentRecordReadOnly());
    EXPECT_EQ(0, data.WriteLong(kCustomers, kCode, 77));
    EXPECT_TRUE(t->SaveCurrentRecord(0));
    step = 4;
  }, kStartFlag_Preemptive);
  EXPECT_TRUE(RunUntil([&] { return step == 4; }, 10000));
  EXPECT_EQ(Sqlite3(shop.Path("app.Q7D"), "select rowid, F2 from T1"), std::to_string(record) + "|77\n");
}

}  // namespace q7test
