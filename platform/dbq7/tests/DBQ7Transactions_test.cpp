#include "platform/dbq7/tests/DBQ7TestBase.h"

namespace vkit::test {

TEST_F(DBQ7Test, NestedTransactionsAreSavepoints) {
  EXPECT_EQ(0, fBC->CurrentTransactionLevel());
  ASSERT_EQ(VE_OK, fBC->StartTransaction());
  sLONG kept = AddLine(1, "kept", 1);
  ASSERT_EQ(VE_OK, fBC->StartTransaction());
  EXPECT_EQ(2, fBC->CurrentTransactionLevel());
  sLONG dropped = AddLine(1, "dropped", 2);
  ASSERT_EQ(VE_OK, fBC->StartTransaction());
  sLONG inner = AddLine(1, "inner", 3);
  ASSERT_EQ(VE_OK, fBC->CommitTransaction());   // into level 2
  ASSERT_EQ(VE_OK, fBC->RollBackTransaction());  // level 2 and what level 3 gave it
  EXPECT_EQ(1, fBC->CurrentTransactionLevel());
  ASSERT_EQ(VE_OK, fBC->CommitTransaction());
  EXPECT_FALSE(fBC->IsTransactionActive());
  StErrorContextInstaller quiet(false, true);
  EXPECT_EQ(VE_DBQ7_NO_TRANSACTION, fBC->CommitTransaction());
  VError err;
  VRefPtr<CDBQ7Record> r = AdoptRef(fLines->LoadRecord(kept, DBQ7_ReadOnly, fBC.Get(), &err));
  EXPECT_TRUE(r);
  EXPECT_FALSE(fLines->LoadRecord(dropped, DBQ7_ReadOnly, fBC.Get(), &err));
  EXPECT_FALSE(fLines->LoadRecord(inner, DBQ7_ReadOnly, fBC.Get(), &err));
  EXPECT_EQ(1, fLines->CountRecordsInTable(fBC.Get()));
}

TEST_F(DBQ7Test, PausedTransactionReadsCommittedDataAndCannotWrite) {
  AddLine(1, "before", 1);
  ASSERT_EQ(VE_OK, fBC->StartTransaction());
  AddLine(1, "inside", 2);
  EXPECT_EQ(2, fLines->CountRecordsInTable(fBC.Get()));
  ASSERT_EQ(VE_OK, fBC->PauseTransaction());
  EXPECT_EQ(1, fLines->CountRecordsInTable(fBC.Get()));
  StErrorContextInstaller quiet(false, true);
  VRefPtr<CDBQ7Record> r = AdoptRef(fLines->NewRecord(fBC.Get()));
  EXPECT_EQ(VE_DBQ7_TRANSACTION_PAUSED, r->Save());
  ASSERT_EQ(VE_OK, fBC->ResumeTransaction());
  ASSERT_EQ(VE_OK, fBC->RollBackTransaction());
  EXPECT_EQ(1, fLines->CountRecordsInTable(fBC.Get()));
}

TEST_F(DBQ7Test, TwoContextsContendForOneRecord) {
  sLONG id = AddLine(1, "shared", 1);
  VRefPtr<CDBQ7Context> other = AdoptRef(fBase->NewContext());
  other->SetExtraData({{VString("user_name"), VString("Ada")}, {VString("task_name"), VString("P2")}});
  VRefPtr<CDBQ7BaseContext> bc2 = AdoptRef(other->RetainDataBaseContext(fBase.Get()));
  bool readOnly = true;
  VRefPtr<CDBQ7Record> mine = AdoptRef(fLines->LoadRecord(id, DBQ7_ReadWrite, bc2.Get(), nullptr, &readOnly));
  ASSERT_TRUE(mine);
  EXPECT_FALSE(readOnly);
  // The first context gets the record read-only and learns who holds it.
  VRefPtr<CDBQ7Record> theirs = AdoptRef(fLines->LoadRecord(id, DBQ7_ReadWrite, fBC.Get(), nullptr, &readOnly));
  ASSERT_TRUE(theirs);
  EXPECT_TRUE(readOnly);
  EXPECT_TRUE(theirs->IsReadOnly());
  VUUID holder;
  std::vector<std::pair<VString, VString>> info;
  EXPECT_EQ(1, fLines->WhoLockedRecord(id, fBC.Get(), &holder, &info));
  EXPECT_EQ(other->GetID(), holder);
  ASSERT_EQ(2u, info.size());
  EXPECT_EQ(VString("Ada"), info[0].second);
  EXPECT_EQ(2, fLines->WhoLockedRecord(id, bc2.Get()));
  {
    StErrorContextInstaller quiet(false, true);
    EXPECT_EQ(VE_DBQ7_RECORD_LOCKED, fLines->DeleteRecord(id, fBC.Get()));
    VRefPtr<CDBQ7Set> locked = AdoptRef(fLines->NewSet());
    VRefPtr<CDBQ7Selection> all = AdoptRef(fLines->AllRecords(fBC.Get()));
    EXPECT_NE(VE_OK, all->DeleteRecords(fBC.Get(), locked.Get()));
    EXPECT_TRUE(locked->IsOn(id));
  }
  // The holder's change is saved; once it lets go the other context can write.
  ASSERT_EQ(VE_OK, mine->SetLong(3, 42));
  ASSERT_EQ(VE_OK, mine->Save());
  mine.Clear();
  EXPECT_EQ(0, fLines->WhoLockedRecord(id, fBC.Get()));
  VRefPtr<CDBQ7Record> now = AdoptRef(fLines->LoadRecord(id, DBQ7_ReadWrite, fBC.Get(), nullptr, &readOnly));
  EXPECT_FALSE(readOnly);
  EXPECT_EQ(42, now->GetLong(3));
  now.Clear();
  // A lock taken inside a transaction is held until the transaction ends.
  ASSERT_EQ(VE_OK, bc2->StartTransaction());
  {
    VRefPtr<CDBQ7Record> inTx = AdoptRef(fLines->LoadRecord(id, DBQ7_ReadWrite, bc2.Get()));
    ASSERT_EQ(VE_OK, inTx->SetLong(3, 43));
    ASSERT_EQ(VE_OK, inTx->Save());
  }
  EXPECT_EQ(1, fLines->WhoLockedRecord(id, fBC.Get()));
  ASSERT_EQ(VE_OK, bc2->CommitTransaction());
  EXPECT_EQ(0, fLines->WhoLockedRecord(id, fBC.Get()));
  VRefPtr<CDBQ7Record> seen = AdoptRef(fLines->LoadRecord(id, DBQ7_ReadOnly, fBC.Get()));
  EXPECT_EQ(43, seen->GetLong(3));
}

TEST_F(DBQ7Test, UniqueIndexRefusesDuplicatesAndIndexesArePersistent) {
  DBQ7IndexDef idx;
  idx.fName = "label and qty";
  idx.fTable = 2;
  idx.fFields = {2, 3};
  idx.fUnique = true;
  ASSERT_EQ(VE_OK, fBase->CreateIndex(idx));
  AddLine(1, "one", 1);
  VRefPtr<CDBQ7Record> r = AdoptRef(fLines->NewRecord(fBC.Get()));
  r->SetLong(1, 2);
  r->SetString(2, VString("ONE"));  // equal under the engine's collation
  r->SetLong(3, 1);
  StErrorContextInstaller quiet(false, true);
  EXPECT_EQ(VE_DBQ7_DUPLICATE_KEY, r->Save());
  EXPECT_EQ(VE_DBQ7_NAME_ALREADY_USED, fBase->CreateIndex(idx));
  r.Clear();
  CloseAll();
  VError err;
  fBase = AdoptRef(fManager->OpenBase(Path("app.Q7B"), 32, &err));
  ASSERT_TRUE(fBase);
  ASSERT_EQ(VE_OK, fBase->OpenDataFile(Path("app.Q7D")));
  EXPECT_EQ(VE_OK, fBase->DropIndex(VString("label and qty")));
  EXPECT_EQ(VE_DBQ7_INDEX_NOT_FOUND, fBase->DropIndex(VString("label and qty")));
}

}  // namespace vkit::test
