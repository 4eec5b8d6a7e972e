// Table and base contexts on a real data file: records created, saved, navigated and
// deleted, checked against the sqlite3 tool; transactions; record locks between two
// processes; "LockedSet"; the read-only block; triggers; named sets and selections.
#include <gtest/gtest.h>

#include "data/language/RecordNumbers.h"
#include "data/language/VNamedSelection.h"
#include "data/language/VNamedSet.h"
#include "data/process/DataServices.h"
#include "data/process/FieldTransfers.h"
#include "data/process/ITriggerHost.h"
#include "data/process/ProcessSets.h"
#include "data/process/VBQ7TriggerManager.h"
#include "data/process/VDBBaseContext_dbq7.h"
#include "data/process/VDBTableContext_dbq7.h"
#include "data/process/tests/ProcessData.h"
#include "data/tests/ShopStructure.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/context/VDBLanguageRoot.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/values/cell/ValueCell.h"
#include "platform/bedrock/streams/VMemoryBufferStream.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7Context.h"
#include "platform/dbq7/CDBQ7ColumnFormula.h"
#include "platform/dbq7/CDBQ7Set.h"
#include "platform/dbq7/DBQ7BagKeys.h"

namespace q7::test {
namespace {

using namespace vkit;

class TableContexts : public ::testing::Test {
 protected:
  void SetUp() override { InstallDataServices(); }
  std::string Count(sWORD table) {
    return Sqlite3(fShop.Path("app.Q7D"), "select count(*) from T" + std::to_string(table));
  }
  // Creates n customers with codes 1..n, each saved.
  void AddCustomers(Process& p, int n) {
    VDBTableContext_dbq7_Table* t = p.Table(kCustomers);
    for (int i = 1; i <= n; ++i) {
      ASSERT_TRUE(t->CreateRecord(0));
      ASSERT_EQ(0, p.WriteLong(kCustomers, kCode, i));
      ASSERT_TRUE(t->SaveCurrentRecord(0));
    }
  }
  sLONG Code(Process& p) { return p.ReadNumber(kCustomers, kCode); }

  TestStructure fShop{ShopDefinition()};
};

TEST_F(TableContexts, RecordsCreatedSavedAndDeletedAgreeWithTheFile) {
  Process p(fShop);
  VDBTableContext_dbq7_Table* t = p.Table(kCustomers);
  EXPECT_EQ(t, p.fBase->GetTableContext(kCustomers, false));  // the same context again
  EXPECT_EQ(nullptr, p.fBase->GetTableContext(kOrders, false));  // not made by asking
  AddCustomers(p, 5);
  EXPECT_EQ(Count(kCustomers), "5\n");
  EXPECT_EQ(t->CountRecords(), 5);
  t->AllRecords(0);
  EXPECT_EQ(t->CountSelectedRecords(), 5);
  EXPECT_EQ(t->GetCurrentSelectedRecordNumber(), 0);
  EXPECT_EQ(Code(p), 1);
  // Changed and saved: the file holds the new value.
  ASSERT_TRUE(t->GotoSelectedRecord(2, 0));
  ASSERT_EQ(0, p.WriteLong(kCustomers, kCode, 33));
  EXPECT_TRUE(t->IsCurrentRecordModified(false));
  ASSERT_TRUE(t->SaveCurrentRecord(0));
  EXPECT_EQ(Sqlite3(fShop.Path("app.Q7D"), "select F2 from T1 where rowid=" + std::to_string(t->GetCurrentLoadedRecordNumber())),
            "33\n");
  // Deleting the current record, which leaves the selection.
  ASSERT_TRUE(t->DeleteCurrentRecord(kDeleteLeavesSelection));
  EXPECT_EQ(Count(kCustomers), "4\n");
  EXPECT_EQ(t->CountSelectedRecords(), 4);
  EXPECT_FALSE(t->IsCurrentRecordLoaded());
  // A record not under the cursor, with mode 2: deleted, unloaded, selection emptied.
  ASSERT_TRUE(t->GotoSelectedRecord(0, 0));
  const sLONG other = t->GetRecordNumber(3);
  ASSERT_TRUE(t->GotoRecord(other, 0));
  EXPECT_EQ(t->GetCurrentSelectedRecordNumber(), 0);  // the position stays
  ASSERT_TRUE(t->DeleteCurrentRecord(kDeleteEmptiesSelection));
  EXPECT_EQ(Count(kCustomers), "3\n");
  EXPECT_EQ(t->CountSelectedRecords(), 0);
  EXPECT_EQ(t->GetDBQ7Selection(), nullptr);
  // The rest, as a selection.
  t->AllRecords(0);
  ASSERT_TRUE(t->DeleteSelectedRecords(p.fLanguage.Get()));
  EXPECT_EQ(Count(kCustomers), "0\n");
  ASSERT_TRUE(p.Set("LockedSet"));
  EXPECT_EQ(p.Set("LockedSet")->Count(), 0);
}

// Navigation at the edges of the selection: each case starts from a selection of n
// records with the cursor at index p (-1 none, n after the end, beyond that by hand).
TEST_F(TableContexts, CreatingAfterASaveGivesANewRecordAndKeepsTheSavedOne) {
  Process p(fShop);
  VDBTableContext_dbq7_Table* t = p.Table(kCustomers);
  ASSERT_TRUE(t->CreateRecord(0));
  ASSERT_EQ(kRecordOK, t->GetCurrentRecord()->SetFieldString(kName, VString("Ann")));
  ASSERT_EQ(0, p.WriteLong(kCustomers, kCode, 7));
  ASSERT_TRUE(t->SaveCurrentRecord(0));
  const sLONG first = t->GetCurrentLoadedRecordNumber();
  const uint16_t stamp = t->GetCurrentRecordStamp();
  t->GetCurrentRecord()->ClearIsOrWasNewRecord();
  // The saved record, which only the context held, gives way to a new one.
  ASSERT_TRUE(t->CreateRecord(0));
  VDBRecord* r = t->GetCurrentRecord();
  EXPECT_NE(t->GetCurrentRecordStamp(), stamp);
  EXPECT_TRUE(r->IsNewRecord());
  EXPECT_TRUE(r->IsOrWasNewRecord());
  EXPECT_EQ(-1, r->GetRecordNumber());
  EXPECT_FALSE(r->IsFieldModifiedInCycle(kName));
  EXPECT_FALSE(r->IsFieldModified(kCode));
  VString name("x");
  EXPECT_EQ(kRecordOK, r->GetFieldString(kName, false, name));
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_EQ(0, Code(p));
  ASSERT_EQ(0, p.WriteLong(kCustomers, kCode, 8));
  ASSERT_TRUE(t->SaveCurrentRecord(0));
  // A record held elsewhere stays what it is.
  VRefPtr<VDBRecord> held(t->GetCurrentRecord());
  const sLONG second = held->GetRecordNumber();
  ASSERT_TRUE(t->CreateRecord(0));
  EXPECT_NE(held.Get(), t->GetCurrentRecord());
  EXPECT_EQ(second, held->GetRecordNumber());
  EXPECT_FALSE(held->IsNewRecord());
  EXPECT_EQ(Count(kCustomers), "2\n");
  const std::string file = fShop.Path("app.Q7D");
  EXPECT_EQ(Sqlite3(file, "select F1, F2 from T1 where rowid=" + std::to_string(first)), "Ann|7\n");
  EXPECT_EQ(Sqlite3(file, "select F2 from T1 where rowid=" + std::to_string(second)), "8\n");
}

TEST_F(TableContexts, NavigationAtTheEdges) {
  Process p(fShop);
  AddCustomers(p, 3);
  VDBTableContext_dbq7_Table* t = p.Table(kCustomers);
  enum Op { Next, Previous, First, Last };
  struct Case {
    sLONG count;   // records in the selection (0: an empty selection)
    sLONG cursor;  // index before the move (-1 none)
    Op op;
    bool result;
    sLONG cursorAfter;
    bool loadedAfter;
  };
  const Case cases[] = {
      {0, -1, First, true, -1, false},    {0, -1, Last, true, -1, false},   {0, -1, Previous, true, -1, false},
      {0, -1, Next, true, -1, false},     {3, -1, Next, true, 0, true},     {3, 0, Previous, true, -1, false},
      {3, 1, Previous, true, 0, true},    {3, 2, Next, true, 3, false},     {3, 3, Next, true, 3, false},
      {3, 0, Last, true, 2, true},        {3, 2, First, true, 0, true},     {1, 0, Next, true, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "count " << c.count << " cursor " << c.cursor << " op " << c.op);
    t->AllRecords(0);
    if (c.count == 0) t->SetDBQ7Selection(AdoptRef(fShop.Base()->GetTable(kCustomers)->NewSelection()).Get());
    else t->ReduceCurrentSelection(c.count);
    if (c.cursor == c.count) {
      ASSERT_TRUE(t->GotoSelectedRecord(c.count - 1, 0));
      ASSERT_TRUE(t->NextRecord(0));
    } else if (c.cursor == -1) {
      t->GotoSelectedRecord(-1, 0);  // unloads, position none
    } else {
      ASSERT_TRUE(t->GotoSelectedRecord(c.cursor, 0));
    }
    ASSERT_EQ(t->GetCurrentSelectedRecordNumber(), c.cursor);
    bool r = false;
    switch (c.op) {
      case Next: r = t->NextRecord(0); break;
      case Previous: r = t->PreviousRecord(0); break;
      case First: r = t->FirstRecord(0); break;
      case Last: r = t->LastRecord(0); break;
    }
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(t->GetCurrentSelectedRecordNumber(), c.cursorAfter);
    EXPECT_EQ(t->IsCurrentRecordLoaded(), c.loadedAfter);
    if (c.count == 0) {
      EXPECT_TRUE(t->EndSelection());
      EXPECT_TRUE(t->BeforeSelection());
      EXPECT_FALSE(t->CanNextRecord() || t->CanPreviousRecord() || t->CanFirstRecord() || t->CanLastRecord());
    }
  }
  // Out of range and none; the record already loaded for writing is not loaded again.
  t->AllRecords(0);
  EXPECT_FALSE(t->GotoSelectedRecord(3, 0));
  const uint16_t stamp = t->GetCurrentRecordStamp();
  EXPECT_TRUE(t->GotoSelectedRecord(0, 0));
  EXPECT_EQ(t->GetCurrentRecordStamp(), stamp);
  EXPECT_TRUE(t->GotoSelectedRecord(0, kLoadReadOnly));
  EXPECT_NE(t->GetCurrentRecordStamp(), stamp);
  t->GotoSelectedRecord(-1, 0);
  EXPECT_FALSE(t->IsCurrentRecordLoaded());
  EXPECT_EQ(t->GetCurrentSelectedRecordNumber(), -1);
  // A missing record: -10503 reported, unless silent; with bit 8 a new record instead.
  {
    StErrorContextInstaller errors(false);
    EXPECT_FALSE(t->GotoRecord(999, 0));
    EXPECT_EQ(errors.GetLastError(), MakeErrorQ7(kErrQ7_RecordLoadFailed));
  }
  {
    StErrorContextInstaller errors(false);
    EXPECT_FALSE(t->GotoRecord(999, kLoadSilent | kLoadCreateIfMissing));
    EXPECT_TRUE(errors.GetContext()->IsEmpty());
    EXPECT_TRUE(t->IsCurrentRecordNew());
  }
  // Reduce to 0: no selection at all.
  t->ReduceCurrentSelection(0);
  EXPECT_EQ(t->GetDBQ7Selection(), nullptr);
  EXPECT_FALSE(t->IsRecordLoadable(-3));
  // The sequence number is reserved once and the next creation uses it.
  t->UnloadCurrentRecord(false);
  const sLONG seq = t->GetSequenceNumber();
  EXPECT_EQ(t->GetSequenceNumber(), seq);
  ASSERT_TRUE(t->CreateRecord(0));
  ASSERT_TRUE(t->SaveCurrentRecord(kSaveSelectsNewRecord));
  EXPECT_EQ(t->GetCurrentLoadedRecordNumber(), seq);
  EXPECT_EQ(t->CountSelectedRecords(), 1);  // saved new: the selection is that record
  // Deleting another entry with mode 2: the selection goes, the current record stays.
  t->AllRecords(0);
  ASSERT_TRUE(t->GotoSelectedRecord(0, 0));
  ASSERT_TRUE(t->DeleteSelectedRecord(1, kDeleteEmptiesSelection));
  EXPECT_EQ(t->GetDBQ7Selection(), nullptr);
  EXPECT_TRUE(t->IsCurrentRecordLoaded());
}

// The answers for a table without engine selection.
TEST_F(TableContexts, StatisticsWithoutSelection) {
  VRefPtr<VDBTableContext> t = AdoptRef(new VDBTableContext(fShop.Table(kOrders)));
  champvar r;
  BuildEmptyCV(kCV_Undefined, 0, r);
  EXPECT_TRUE(t->ComputeStatistics(kTotal, kStatCount, r));
  EXPECT_EQ(r.fKind, kCV_Long);
  EXPECT_EQ(r.GetLong(), 0);
  EXPECT_TRUE(t->ComputeStatistics(kTotal, kStatSum, r));
  EXPECT_EQ(r.fKind, kCV_Real);
  EXPECT_EQ(r.GetReal(), 0.0);
  r.SetReal(4.5);
  EXPECT_TRUE(t->ComputeStatistics(kTotal, kStatStdDev, r));  // left as it was
  EXPECT_EQ(r.GetReal(), 4.5);
  EXPECT_FALSE(t->ComputeStatistics(kMemo, kStatSum, r));
  EXPECT_EQ(r.fKind, kCV_Undefined);
}

TEST_F(TableContexts, TheInternalStackGivesBackRecordPositionAndStamp) {
  Process p(fShop);
  AddCustomers(p, 2);
  VDBTableContext_dbq7_Table* t = p.Table(kCustomers);
  t->AllRecords(0);
  ASSERT_TRUE(t->GotoSelectedRecord(1, 0));
  const sLONG record = t->GetCurrentLoadedRecordNumber();
  const uint16_t stamp = t->GetCurrentRecordStamp();
  ASSERT_TRUE(t->PushCurrentRecordInternally());
  EXPECT_FALSE(t->IsCurrentRecordLoaded());
  EXPECT_EQ(t->GetCurrentSelectedRecordNumber(), 1);
  t->GotoSelectedRecord(0, 0);
  ASSERT_TRUE(t->PullCurrentRecordInternally());
  EXPECT_EQ(t->GetCurrentLoadedRecordNumber(), record);
  EXPECT_EQ(t->GetCurrentSelectedRecordNumber(), 1);
  EXPECT_EQ(t->GetCurrentRecordStamp(), stamp);
  EXPECT_FALSE(t->PullRecord());  // the language's stack is empty
  // Records were let go: the engine forgets only at a periodic turn a second later.
  EXPECT_TRUE(p.fBase->IsForgetPending());
  p.fBase->ExecutePeriodicActions();
  EXPECT_TRUE(p.fBase->IsForgetPending());
}

TEST_F(TableContexts, NestedTransactionsRollBackAndCommit) {
  Process p(fShop), other(fShop);
  AddCustomers(p, 1);
  ASSERT_TRUE(p.fBase->StartTransaction());
  AddCustomers(p, 2);
  ASSERT_TRUE(p.fBase->StartTransaction());
  EXPECT_EQ(p.fBase->GetTransactionLevel(), 2);
  AddCustomers(p, 3);
  ASSERT_TRUE(p.fBase->RollBackTransaction());
  EXPECT_EQ(p.Table(kCustomers)->CountRecords(), 3);
  EXPECT_EQ(other.Table(kCustomers)->CountRecords(), 1);  // nothing uncommitted shows
  ASSERT_TRUE(p.fBase->RollBackTransaction());
  EXPECT_EQ(Count(kCustomers), "1\n");
  ASSERT_TRUE(p.fBase->StartTransaction());
  AddCustomers(p, 2);
  ASSERT_TRUE(p.fBase->StartTransaction());
  AddCustomers(p, 2);
  ASSERT_TRUE(p.fBase->CommitTransaction());
  EXPECT_EQ(Count(kCustomers), "1\n");
  ASSERT_TRUE(p.fBase->CommitTransaction());
  EXPECT_FALSE(p.fBase->InTransaction());
  EXPECT_EQ(Count(kCustomers), "5\n");
  EXPECT_EQ(other.Table(kCustomers)->CountRecords(), 5);
  // Truncating inside a transaction changes nothing.
  ASSERT_TRUE(p.fBase->StartTransaction());
  EXPECT_FALSE(p.Table(kCustomers)->Truncate());
  ASSERT_TRUE(p.fBase->RollBackTransaction());
  EXPECT_EQ(Count(kCustomers), "5\n");
}

TEST_F(TableContexts, AReadOnlyTableReportsItsWholeSelectionAsLocked) {
  Process p(fShop);
  AddCustomers(p, 2);
  VDBTableContext_dbq7_Table* t = p.Table(kCustomers);
  t->SetReadOnly(true);
  t->AllRecords(0);
  EXPECT_TRUE(t->IsCurrentRecordReadOnly());
  ASSERT_TRUE(t->DeleteSelectedRecords(p.fLanguage.Get()));
  EXPECT_EQ(p.Set("LockedSet")->Count(), 2);
  EXPECT_EQ(t->GetDBQ7Selection(), nullptr);
  EXPECT_EQ(Count(kCustomers), "2\n");
  EXPECT_FALSE(t->DeleteRecord(1));
}

TEST_F(TableContexts, ReadOnlyStatesBlock) {
  const vkit::DBQ7StructureDef def = [] {
    vkit::DBQ7StructureDef d;
    for (int i = 1; i <= 10; ++i) d.fTables.push_back(TestTableDef(("T" + std::to_string(i)).c_str(), {{"n"}}));
    return d;
  }();
  TestStructure many(def);
  auto engine = AdoptRef(many.Base()->NewContext());
  auto bc = AdoptRef(engine->RetainDataBaseContext(many.Base()));
  auto base = AdoptRef(new VDBBaseContext_dbq7(&many.Tables(), bc.Get()));
  auto stream = [&](bool ifNecessary) {
    VMemoryBuffer<> buffer;
    VMemoryBufferStream s(&buffer);
    s.OpenWriting();
    s.SetLittleEndian(true);
    if (ifNecessary) base->StreamTableReadOnlyStatesIfNecessary(&s);
    else base->StreamTableReadOnlyStates(&s);
    s.CloseWriting();
    const auto* bytes = static_cast<const uint8_t*>(buffer.GetDataPtr());
    return std::vector<uint8_t>(bytes, bytes + buffer.GetDataSize());
  };
  EXPECT_EQ(stream(false), (std::vector<uint8_t>{0, 0, 0, 0}));
  for (sWORD t = 1; t <= 10; ++t) base->GetTableContext(t, true);
  base->GetTableContext(3, false)->SetReadOnly(true);
  base->GetTableContext(10, false)->SetReadOnly(true);
  EXPECT_EQ(stream(true), (std::vector<uint8_t>{2, 0, 0, 0, 0x04, 0x02}));
  EXPECT_EQ(stream(true), (std::vector<uint8_t>{0, 0, 0, 0}));
  std::vector<uint8_t> states;
  base->FillTableReadOnlyStates(states);
  EXPECT_EQ(states, (std::vector<uint8_t>{1, 1, 0, 1, 1, 1, 1, 1, 1, 0}));
  base->EnterExpression();
  base->FillTableReadOnlyStates(states);
  EXPECT_TRUE(states.empty());
  base->LeaveExpression();
}

// Triggers: the host stands for the database's trigger methods.
class TestTriggers : public ITriggerHost {
 public:
  std::function<sLONG(VDBLanguageContext*, VDBQ7TableProxy*, sLONG, champvar&)> fRun;
  bool IsTriggerDefined(VDBQ7TableProxy*, sLONG action) override { return true; }
  bool AreAllTriggersEnabled() override { return fEnabled; }
  sLONG ExecuteTrigger(VDBLanguageContext* l, VDBQ7TableProxy* t, sLONG a, champvar& r) override { return fRun(l, t, a, r); }
  bool fEnabled = true;
};

class Triggers : public TableContexts {
 protected:
  void SetUp() override {
    TableContexts::SetUp();
    VValueBagPtr bag = AdoptRef(new VValueBag());
    DBQ7BagKeys::trigger_insert.Set(bag.Get(), true);
    DBQ7BagKeys::trigger_update.Set(bag.Get(), true);
    DBQ7BagKeys::trigger_delete.Set(bag.Get(), true);
    ASSERT_EQ(VE_OK, fShop.Base()->GetTable(kCustomers)->SetExtraProperties(bag.Get()));
    fShop.Reopen();
    VBQ7TriggerManager::Install(fShop.Base(), &fShop.Tables(), &fHost);
  }
  void TearDown() override { VBQ7TriggerManager::Uninstall(fShop.Base()); }
  TestTriggers fHost;
};

TEST_F(Triggers, ARefusingTriggerStopsTheSaveWithItsLanguageCode) {
  Process p(fShop, &fHost);
  std::vector<sLONG> actions;
  sLONG codeSeen = 0;
  fHost.fRun = [&](VDBLanguageContext*, VDBQ7TableProxy* table, sLONG action, champvar& result) {
    actions.push_back(action);
    codeSeen = Code(p);  // the record being saved is current in the trigger
    sWORD t = 0;
    uint8_t a = 0;
    EXPECT_TRUE(p.fBase->GetNthTriggerAttributes(1, &t, &a, nullptr));
    EXPECT_EQ(t, kCustomers);
    result.fKind = kCV_Real;
    result.SetReal(action == 1 ? 0 : -1);
    return 0;
  };
  AddCustomers(p, 1);
  EXPECT_EQ(codeSeen, 1);
  EXPECT_EQ(Count(kCustomers), "1\n");
  VDBTableContext_dbq7_Table* t = p.Table(kCustomers);
  t->AllRecords(0);
  t->GetCurrentRecord()->TouchField(kCode);
  StErrorContextInstaller errors(false);
  EXPECT_FALSE(t->SaveCurrentRecord(0));
  bool found = false;
  for (const auto& e : errors.GetContext()->GetErrors()) found |= e->GetError() == 0x51375254FFFFFFFFull;
  EXPECT_TRUE(found);
  EXPECT_FALSE(t->DeleteCurrentRecord(0));
  EXPECT_EQ(Count(kCustomers), "1\n");
  EXPECT_EQ(actions, (std::vector<sLONG>{1, 2, 3}));
  EXPECT_EQ(p.fBase->GetCurrentTriggerAction(), 0);
  EXPECT_FALSE(p.fBase->GetNthTriggerAttributes(0, nullptr, nullptr, nullptr));
  // Switched off: no trigger runs.
  fHost.fEnabled = false;
  EXPECT_TRUE(t->DeleteCurrentRecord(0));
  EXPECT_EQ(Count(kCustomers), "0\n");
  fHost.fEnabled = true;
  // A new record whose save is refused: still unsaved and loaded, the selection dropped.
  fHost.fRun = [&](VDBLanguageContext*, VDBQ7TableProxy*, sLONG, champvar& result) {
    result.fKind = kCV_Long;
    result.SetLong(-2);
    return 0;
  };
  ASSERT_TRUE(t->CreateRecord(0));
  EXPECT_FALSE(t->SaveCurrentRecord(kSaveSelectsNewRecord));
  EXPECT_TRUE(t->IsCurrentRecordNew());
  EXPECT_EQ(t->GetDBQ7Selection(), nullptr);
  EXPECT_EQ(t->GetCurrentSelectedRecordNumber(), -1);
  // Events other than the three never have a trigger; installing again keeps one manager.
  DBQ7TriggerManager* manager = fShop.Base()->GetTriggerManager();
  EXPECT_FALSE(manager->IsTriggerExisting(DBQ7_TriggerType(4), kCustomers));
  EXPECT_TRUE(manager->IsTriggerExisting(DBQ7_DeleteRecord, kCustomers));
  EXPECT_FALSE(manager->IsTriggerExisting(DBQ7_DeleteRecord, kOrders + 10));
  VBQ7TriggerManager::Install(fShop.Base(), &fShop.Tables(), &fHost);
  EXPECT_NE(fShop.Base()->GetTriggerManager(), nullptr);
}

TEST_F(Triggers, ATriggerThatLeavesAnotherRecordCurrentRaisesAnError) {
  Process p(fShop, &fHost);
  fHost.fRun = [&](VDBLanguageContext*, VDBQ7TableProxy*, sLONG, champvar&) { return 0; };
  AddCustomers(p, 2);
  fHost.fRun = [&](VDBLanguageContext*, VDBQ7TableProxy*, sLONG, champvar& result) {
    p.Table(kCustomers)->GotoSelectedRecord(1, kLoadReadOnly);
    return 0;
  };
  VDBTableContext_dbq7_Table* t = p.Table(kCustomers);
  t->AllRecords(0);
  const sLONG current = t->GetCurrentLoadedRecordNumber();
  t->GetCurrentRecord()->TouchField(kCode);
  StErrorContextInstaller errors(false);
  EXPECT_TRUE(t->SaveCurrentRecord(0));
  EXPECT_EQ(errors.GetLastError(), MakeErrorQ7(kErrQ7_TriggerChangedRecord));
  EXPECT_EQ(t->GetCurrentLoadedRecordNumber(), current);  // given back after the trigger
}

TEST_F(Triggers, NoProcessToRunTheTriggerRefusesTheSave) {
  // An engine context that carries no language context (a web or SQL request).
  auto engine = AdoptRef(fShop.Base()->NewContext());
  auto bc = AdoptRef(engine->RetainDataBaseContext(fShop.Base()));
  auto record = AdoptRef(fShop.Base()->GetTable(kCustomers)->NewRecord(bc.Get()));
  StErrorContextInstaller errors(false);
  EXPECT_EQ(record->Save(), VE_Q7_TRIGGER_WITHOUT_PROCESS);
  EXPECT_EQ(Count(kCustomers), "0\n");
}

TEST(RecordNumbers, ConversionsBothWays) {
  EXPECT_EQ(RecordIDToRecordNumber(0x100000001LL), 1);
  EXPECT_EQ(RecordNumberToRecordID(-1), -1);
  EXPECT_EQ(ConvertAutoLoadStateToEngine(1), 3);
  EXPECT_EQ(ConvertAutoLoadStateToEngine(7), 3);
  EXPECT_EQ(ConvertAutoLoadStateFromEngine(1), 3);
  EXPECT_EQ(ConvertAutoLoadStateFromEngine(0), 1);
}

TEST_F(TableContexts, NamedSetsKeepStampsPositionsAndCombine) {
  Process p(fShop);
  AddCustomers(p, 4);
  VDBTableContext_dbq7_Table* t = p.Table(kCustomers);
  t->AllRecords(0);
  VRefPtr<VNamedSet> a = AdoptRef(new VNamedSet(kCustomers, VString("a"), AdoptRef(t->GetDBQ7Selection()->ToSet()).Get(),
                                                t->GetRecordNumber(2), 2));
  VRefPtr<VNamedSet> b = AdoptRef(VNamedSet::Create(kCustomers, VString("b")));
  EXPECT_EQ((b->GetStamp() >> 16) - (a->GetStamp() >> 16), 1u);
  b->Set(t->GetRecordNumber(2));
  b->Set(t->GetRecordNumber(3));
  uint32_t stamp = a->GetStamp();
  EXPECT_EQ(a->And(b.Get()), VE_OK);
  EXPECT_EQ(a->Count(), 2);
  EXPECT_EQ(a->GetCurrentPosition(), 2);  // And keeps it
  EXPECT_EQ(a->GetStamp(), stamp + 1);
  EXPECT_EQ(a->And(nullptr), kErrMissingOperand);
  EXPECT_EQ(a->GetStamp(), stamp + 1);
  // The remembered record is found in a selection made of the set.
  sLONG position = -2;
  VRefPtr<CDBQ7Selection> sel = AdoptRef(a->CreateSelection(nullptr, &position));
  EXPECT_EQ(sel->GetRecordID(position + 1), a->GetCurrentRecord());
  EXPECT_EQ(a->Minus(b.Get()), VE_OK);
  EXPECT_EQ(a->GetCurrentPosition(), -1);
  EXPECT_EQ(a->Count(), 0);
  EXPECT_EQ(a->InvertedMinus(b.Get()), VE_OK);  // b minus nothing
  EXPECT_EQ(a->Count(), 2);
  EXPECT_EQ(VNamedSet::Create(kCustomers, VString("x"), nullptr, -1, -1), nullptr);
  std::vector<uint8_t> bits;
  b->FillArrayOfBits(bits, 16);
  std::vector<uint8_t> expected(2, 0);
  for (sLONG i : {2, 3}) expected[size_t(t->GetRecordNumber(i) / 8)] |= uint8_t(1u << (t->GetRecordNumber(i) % 8));
  EXPECT_EQ(bits, expected);
  // Lists: an interprocess list locks its sets, a process list does not.
  VNamedSetList processList(false), shared(true);
  processList.SetNamedSet(a.Get());
  EXPECT_FALSE(a->IsThreadSafe());
  shared.SetNamedSet(b.Get());
  EXPECT_TRUE(b->IsThreadSafe());
  const sLONG counter = processList.GetChangeCounter();
  EXPECT_FALSE(processList.DeleteNamedSet(VString("none")));
  EXPECT_EQ(processList.GetChangeCounter(), counter + 1);
  // The user set of a table, made again after a reinitialisation.
  EXPECT_TRUE(t->GetUserSet(false));
  t->Reinit();
  EXPECT_FALSE(t->GetUserSet(false));
  EXPECT_TRUE(t->GetUserSet(true));
}

TEST_F(TableContexts, NamedSelections) {
  Process p(fShop);
  AddCustomers(p, 3);
  VDBTableContext_dbq7_Table* t = p.Table(kCustomers);
  t->AllRecords(0);
  VRefPtr<VNamedSelection> s =
      AdoptRef(VNamedSelection::Create(kCustomers, VString("s"), AdoptRef(t->GetDBQ7Selection()->Clone()).Get(), 1, true));
  EXPECT_EQ(s->GetRecordNumber(3, p.fBase.Get()), -1);
  EXPECT_EQ(s->GetRecordNumber(-1, p.fBase.Get()), -1);
  EXPECT_EQ(s->GetRecordNumber(0, p.fBase.Get()), t->GetRecordNumber(0));
  VNamedSelectionList list;
  list.SetNamedSelection(s.Get());
  const sLONG counter = list.GetChangeCounter();
  list.SetNamedSelection(s.Get());
  EXPECT_EQ(list.GetChangeCounter(), counter);
  EXPECT_FALSE(list.DeleteNamedSelection(VString("none")));
  EXPECT_EQ(list.GetChangeCounter(), counter);
  // The sum of the codes, as a list footer computes it.
  VRefPtr<CDBQ7ColumnFormula> sum = AdoptRef(fShop.Base()->GetTable(kCustomers)->NewColumnFormula());
  sum->AddAction(fShop.Base()->GetTable(kCustomers)->GetNthField(kCode), DBQ7_Sum);
  ASSERT_EQ(s->ExecuteFormula(p.fBase.Get(), sum.Get(), nullptr), VE_OK);
  ASSERT_TRUE(sum->GetResult(1));
  EXPECT_EQ(sum->GetResult(1)->GetReal(), 6.0);
  const uint32_t stamp = s->GetStamp();
  VRefPtr<CDBQ7Selection> taken = AdoptRef(s->ForgetDBQ7Selection());
  EXPECT_EQ(taken->CountRecordsInSelection(), 3);
  EXPECT_EQ(s->Count(), 0);
  EXPECT_EQ(s->GetStamp(), stamp + 1);
}

TEST_F(TableContexts, FieldsReadAsTheLanguageWantsThem) {
  Process p(fShop);
  VDBTableContext_dbq7_Table* t = p.Table(kCustomers);
  ASSERT_TRUE(t->CreateRecord(0));
  ASSERT_EQ(0, p.WriteLong(kCustomers, kCode, 12));
  // Without keep-kind an integer field reads as a real; with it into a text, as text.
  champvar out;
  BuildEmptyCV(kCV_Undefined, 0, out);
  EXPECT_EQ(0, movecrit(fShop.Table(kCustomers), kCode, out, p.fLanguage.Get(), false));
  EXPECT_EQ(out.fKind, kCV_Real);
  EXPECT_EQ(out.GetReal(), 12.0);
  DisposeCV(out);
  BuildEmptyCV(kCV_Undefined, 0, out);
  EXPECT_EQ(0, movecrit(fShop.Table(kCustomers), kCode, out, p.fLanguage.Get(), true));
  EXPECT_EQ(out.fKind, kCV_Long);  // an undefined cell takes the field's kind
  DisposeCV(out);
  // Through the interpreter's services, and no record: undefined.
  IInterpreterServices* services = GetInterpreterServices();
  EXPECT_TRUE(services->ReadField(p.fLanguage.Get(), kCustomers, kCode, out));
  DisposeCV(out);
  t->UnloadCurrentRecord(false);
  // The null record reads the field's empty value.
  EXPECT_TRUE(services->ReadField(p.fLanguage.Get(), kCustomers, kCode, out));
  DisposeCV(out);
  // convcrit2: table 0 is the default table; a path walks subtable fields.
  VDBQ7TableProxy* table = nullptr;
  sWORD field = 0;
  EXPECT_EQ(convcrit2(0, kCode, 0, nullptr, &table, &field, fShop.Table(kOrders)), fShop.Table(kOrders));
  const sWORD path[] = {kQty};
  EXPECT_EQ(convcrit2(kCustomers, kLinesField, 1, path, &table, &field, nullptr), GetCritHandle(fShop.Table(kCustomers), kLinesField));
  EXPECT_EQ(field, kQty);
}

TEST(NullTableContext, ConstantAnswers) {
  VDBTableContext_void context(nullptr, nullptr);
  EXPECT_TRUE(context.GotoSelectedRecord(-1, 0));
  EXPECT_FALSE(context.GotoSelectedRecord(0, 0));
  EXPECT_EQ(context.GetCurrentSelectedRecordNumber(), -1);
  EXPECT_TRUE(context.DeleteCurrentRecord(0));  // nothing loaded, cursor none
  champvar r;
  EXPECT_FALSE(context.ComputeStatistics(1, kStatSum, r));
  EXPECT_EQ(r.fKind, kCV_Undefined);
}

}  // namespace
}  // namespace q7::test
