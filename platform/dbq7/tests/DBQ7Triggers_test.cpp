// Triggers asked before saves and deletes, and record copies.
#include "platform/dbq7/DBQ7TriggerManager.h"
#include "platform/dbq7/tests/DBQ7TestBase.h"

namespace vkit::test {

namespace {

// Refuses saving a line whose quantity is negative and deleting a line labelled "keep";
// counts each call by type.
class LineRules : public DBQ7TriggerManager {
 public:
  VError CallTrigger(DBQ7_TriggerType type, CDBQ7Record* record, CDBQ7BaseContext*) override {
    ++fCalls[type];
    if (type != DBQ7_DeleteRecord && record->GetLong(3) < 0) return VE_DBQ7_CANNOT_SAVE_RECORD;
    VString label;
    record->GetString(2, label);
    if (type == DBQ7_DeleteRecord && label == VString("keep")) return VE_DBQ7_CANNOT_DELETE_RECORD;
    return VE_OK;
  }
  bool IsTriggerExisting(DBQ7_TriggerType, sLONG table) override { return table == 2; }
  int fCalls[4] = {0, 0, 0, 0};
};

}  // namespace

TEST_F(DBQ7Test, TriggersCanRefuseSavesAndDeletes) {
  LineRules rules;
  EXPECT_EQ(nullptr, fBase->SetTriggerManager(&rules));
  StErrorContextInstaller quiet(false, true);
  sLONG kept = AddLine(1, "keep", 1);
  sLONG other = AddLine(1, "other", 2);
  EXPECT_EQ(2, rules.fCalls[DBQ7_SaveNewRecord]);
  // A refused new record is not written.
  VRefPtr<CDBQ7Record> bad = AdoptRef(fLines->NewRecord(fBC.Get()));
  bad->SetLong(3, -1);
  EXPECT_EQ(VE_DBQ7_CANNOT_SAVE_RECORD, bad->Save());
  EXPECT_EQ(2, fLines->CountRecordsInTable(fBC.Get()));
  // A refused change leaves the stored record as it was.
  VRefPtr<CDBQ7Record> r = AdoptRef(fLines->LoadRecord(other, DBQ7_ReadWrite, fBC.Get()));
  r->SetLong(3, -5);
  EXPECT_EQ(VE_DBQ7_CANNOT_SAVE_RECORD, r->Save());
  EXPECT_EQ(1, rules.fCalls[DBQ7_SaveExistingRecord]);
  r.Clear();
  EXPECT_EQ(2, AdoptRef(fLines->LoadRecord(other, DBQ7_ReadOnly, fBC.Get()))->GetLong(3));
  // Deletes: one refused, one done; a table without triggers is not asked.
  EXPECT_EQ(VE_DBQ7_CANNOT_DELETE_RECORD, fLines->DeleteRecord(kept, fBC.Get()));
  EXPECT_EQ(VE_OK, fLines->DeleteRecord(other, fBC.Get()));
  EXPECT_EQ(2, rules.fCalls[DBQ7_DeleteRecord]);
  EXPECT_EQ(1, fLines->CountRecordsInTable(fBC.Get()));
  VRefPtr<CDBQ7Record> k = AdoptRef(fKinds->NewRecord(fBC.Get()));
  EXPECT_EQ(VE_OK, k->Save());
  EXPECT_EQ(3, rules.fCalls[DBQ7_SaveNewRecord]);
  EXPECT_EQ(&rules, fBase->SetTriggerManager(nullptr));
}

TEST_F(DBQ7Test, CloneOfARecord) {
  sLONG n = AddLine(4, "original", 9);
  VRefPtr<CDBQ7Record> r = AdoptRef(fLines->LoadRecord(n, DBQ7_ReadWrite, fBC.Get()));
  r->SetLong(3, 10);
  VRefPtr<CDBQ7Record> copy = AdoptRef(r->Clone());
  EXPECT_EQ(n, copy->GetID());
  EXPECT_TRUE(copy->IsReadOnly());           // the copy of a stored record does not hold its lock
  EXPECT_TRUE(copy->IsFieldModified(3));
  EXPECT_EQ(10, copy->GetLong(3));
  r->SetLong(3, 11);                          // values are the copy's own
  EXPECT_EQ(10, copy->GetLong(3));
  // The copy of a new record saves as another record.
  VRefPtr<CDBQ7Record> fresh = AdoptRef(fLines->NewRecord(fBC.Get()));
  fresh->SetString(2, VString("twin"));
  VRefPtr<CDBQ7Record> twin = AdoptRef(fresh->Clone());
  ASSERT_EQ(VE_OK, fresh->Save());
  ASSERT_EQ(VE_OK, twin->Save());
  EXPECT_NE(fresh->GetID(), twin->GetID());
  EXPECT_EQ(3, fLines->CountRecordsInTable(fBC.Get()));
}

}  // namespace vkit::test
