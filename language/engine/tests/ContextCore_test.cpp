#include <gtest/gtest.h>

#include "language/engine/context/VQ7CallParameters.h"
#include "language/engine/errors/LanguageErrors.h"
#include "platform/bedrock/tasks/VTask.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/variables/TokenNames.h"
#include "language/engine/tests/EngineTestSupport.h"

namespace q7 {
namespace {

using test::FakeDatabase;
using test::FakeInterpreter;
using test::FakeMethod;
using test::Process;

struct Name {
  uint8_t fBytes[256];
  explicit Name(const char* text) { VStringToTokenName(vkit::VString(text), fBytes); }
  operator const uint8_t*() const { return fBytes; }
};

sWORD Fail(VDBLanguageContext* context, sWORD number) {
  ThrowErrorQ7(context, number);
  return context->CheckErrorStack(false);
}

TEST(ContextCore, ErrorCheckCopiesErrorsRunsTheErrorMethodOrAborts) {
  FakeDatabase db;
  Process p(&db);
  VDBLanguageContext* c = p.fContext.Get();

  // No error method and no dialog: the check reports the number and keeps the errors.
  EXPECT_EQ(Fail(c, 12), 12);
  EXPECT_EQ(c->GetError(), 12);
  ASSERT_NE(c->GetCopiedErrors(), nullptr);
  EXPECT_EQ(c->CheckErrorStack(false), 0);  // the stack was flushed

  // handleNow with an error method: the method runs, the check answers 0.
  c->SetOnErrorCallback("onError");
  ThrowErrorQ7(c, -43);
  EXPECT_EQ(c->CheckErrorStack(true), 0);
  EXPECT_EQ(db.fErrorMethodRuns, 1);
  EXPECT_EQ(db.fLastErrorCode, -43);
  EXPECT_EQ(c->GetError(), -43);
  EXPECT_TRUE(c->IsOnErrorCallbackEnabled());  // installed again after its run
  EXPECT_FALSE(c->IsAborting());

  // The error method's own errors do not re-enter it.
  db.fOnError = [](IQ7LanguageContext* context, sWORD) {
    auto* lc = static_cast<VDBLanguageContext*>(context);
    ThrowErrorQ7(lc, 7);
    EXPECT_EQ(lc->CheckErrorStack(true), kErrQ7_Aborted);
  };
  ThrowErrorQ7(c, 5);
  EXPECT_EQ(c->CheckErrorStack(true), 0);
  EXPECT_EQ(db.fErrorMethodRuns, 2);
  EXPECT_TRUE(c->IsAborting());
  db.fOnError = nullptr;
  c->CancelAbort();

  // handleNow without an error method: the process aborts with -1000.
  c->SetOnErrorCallback(vkit::VString());
  ThrowErrorQ7(c, 9);
  EXPECT_EQ(c->CheckErrorStack(true), kErrQ7_Aborted);
  EXPECT_TRUE(c->IsAborting());
  EXPECT_EQ(c->GetError(), 9);  // an abort keeps the number already recorded
  EXPECT_EQ(db.fErrorMethodRuns, 2);
}

TEST(ContextCore, AbortAndCancelAbort) {
  FakeDatabase db;
  Process p(&db);
  VDBLanguageContext* c = p.fContext.Get();
  c->Abort(false);
  EXPECT_TRUE(c->IsAborting());
  EXPECT_EQ(c->GetError(), kErrQ7_Aborted);
  c->CancelAbort();
  EXPECT_FALSE(c->IsAborting());
  EXPECT_EQ(c->GetError(), 0);
  c->Abort(true);
  c->CancelAbort();
  EXPECT_TRUE(c->IsAborting());  // final
  EXPECT_EQ(c->GetError(), 0);
}

TEST(ContextCore, HalvesAndComponentsShareProcessStateAcrossChains) {
  FakeDatabase db;
  Process a(&db), b(&db, a.fRoot.Get());
  VDBLanguageContext* half = a.fContext->GetContext_interpreted();
  ASSERT_NE(half, nullptr);
  EXPECT_EQ(half->GetParentOwner(), a.fContext.Get());
  auto component = vkit::AdoptRef(a.fRoot->CreateContext(nullptr, a.fContext.Get()));
  EXPECT_EQ(component->GetParentOwner(), a.fContext.Get());

  component->SetError(42);
  EXPECT_EQ(a.fContext->GetError(), 42);
  EXPECT_EQ(b.fContext->GetError(), 0);
  half->PushSelfPointer(nullptr, &db);
  EXPECT_EQ(component->GetSelfObject(), &db);
  EXPECT_EQ(b.fContext->GetSelfObject(), nullptr);
  half->PopSelfPointer();

  vkit::VString name;
  a.fContext->GetTemporaryVariableName(26, name);
  EXPECT_EQ(name, vkit::VString("$form_1a_1"));
  component->GetTemporaryVariableName(26, name);
  EXPECT_EQ(name, vkit::VString("$form_1a_2"));
  half->GetTemporaryVariableName(7, name);
  EXPECT_EQ(name, vkit::VString("$form_7_3"));
}

TEST(ContextCore, SystemVariablesAndVariableRouting) {
  FakeDatabase db;
  Process p(&db);
  VDBLanguageContext* c = p.fContext.Get();
  EXPECT_FALSE(c->GetOKVariable());
  c->SetOKVariable(true);
  EXPECT_TRUE(c->GetOKVariable());
  uint16_t field = 0, record = 0;
  c->GetImportDelimiters(&field, &record);
  EXPECT_EQ(field, 9);
  EXPECT_EQ(record, 13);
  bool frozen = false;
  champvar v;
  EXPECT_TRUE(c->GetContextVariable(kScopeProcess, Name("ok"), 0, v, &frozen));
  EXPECT_TRUE(frozen);
  // The combining context's variables are its interpreted half's.
  EXPECT_EQ(c->GetContextVariableValue(kScopeProcess, Name("OK"), 0),
            c->GetContext_interpreted()->GetContextVariableValue(kScopeProcess, Name("OK"), 0));
  // Locals exist only while a method runs.
  EXPECT_FALSE(c->GetContextVariable(kScopeLocal, Name("x"), 0, v));
  EXPECT_EQ(v.GetKind(), kCV_Undefined);
}

TEST(ContextCore, NestedMethodCallsStopAtTheStackLimit) {
  FakeDatabase db;
  FakeInterpreter interpreter(&db);
  Process p(&db);
  int deepest = 0;
  sWORD stopped = 0;
  // Method 1 calls itself with $1 + 1 until a call is refused; each level uses stack.
  db.fMethods[1] = [&](const VQ7MethodRun& run) -> sWORD {
    volatile char pad[16 * 1024];
    pad[0] = 1;
    int level = run.fParams[1].GetLong();
    deepest = std::max(deepest, level);
    EXPECT_NE(run.fFrameID, 0u);
    VQ7CallParameters next(1);
    BuildEmptyCV(kCV_Long, 0, *next.GetCell(1));
    next.GetCell(1)->SetLong(level + 1);
    FakeMethod self(&db, 1);
    sWORD r = run.fContext->ExecuteProjectMethod(&self, 1, next.GetCells(), nullptr, nullptr, 0, 0);
    if (r == kErrQ7_StackFull && stopped == 0) stopped = r;
    BuildEmptyCV(kCV_Long, 0, run.fParams[0]);
    run.fParams[0].SetLong(level + pad[0] - 1);
    return r;
  };
  VQ7CallParameters params(1);
  BuildEmptyCV(kCV_Long, 0, *params.GetCell(1));
  params.GetCell(1)->SetLong(1);
  FakeMethod method(&db, 1);
  sWORD r = p.fContext->ExecuteProjectMethod(&method, 1, params.GetCells(), nullptr, nullptr, -3, 0);
  EXPECT_EQ(r, kErrQ7_StackFull);
  EXPECT_EQ(stopped, kErrQ7_StackFull);
  EXPECT_GT(deepest, 10);
  EXPECT_EQ(params.GetResult().GetLong(), 1);
  EXPECT_EQ(p.fContext->GetContext_interpreted()->GetCallDepth(), 0u);  // every frame popped
}

// Frame IDs are handed out in blocks; the block that reaches the counter's end stops
// before the ID 0, which names no frame.
TEST(ContextCore, FrameIDBlocksNeverHandOutZero) {
  struct { uint32_t first, end; } cases[] = {
      {1, 257}, {0xFFFFFE01u, 0xFFFFFF01u}, {0xFFFFFF01u, 0}, {0xFFFFFFFFu, 0},
  };
  for (auto& c : cases) EXPECT_EQ(VDBLanguageContext::FrameIDBlockEnd(c.first, 256), c.end) << c.first;
}

TEST(ContextCore, MethodsThatCannotRun) {
  FakeDatabase db;
  FakeInterpreter interpreter(&db);
  Process p(&db);
  VDBLanguageContext* c = p.fContext.Get();
  EXPECT_EQ(c->ExecuteProjectMethod(nullptr, 0, nullptr, nullptr, nullptr, 0, 0), kErrQ7_MethodNotFound);
  EXPECT_EQ(c->CheckErrorStack(false), kErrQ7_MethodNotFound);  // reported
  FakeMethod missing(&db, 99);
  EXPECT_EQ(c->ExecuteProjectMethod(&missing, 0, nullptr, nullptr, nullptr, 0, 0), kErrQ7_MethodNotFound);
  EXPECT_EQ(c->GetError(), 0);  // a method without code resets the error
  FakeDatabase elsewhere;
  FakeMethod foreign(&elsewhere, 1);
  EXPECT_EQ(c->ExecuteProjectMethod(&foreign, 0, nullptr, nullptr, nullptr, 0, 0), -1);

  // By name, and through the process layer's interface.
  int runs = 0;
  db.fMethods[4] = [&](const VQ7MethodRun& run) -> sWORD {
    ++runs;
    EXPECT_EQ(run.fTableNumber, 0);
    return 0;
  };
  EXPECT_EQ(c->ExecuteRunnableProjectMethod("4", 0, nullptr), 0);
  FakeMethod four(&db, 4);
  VQ7CallParameters none;
  static_cast<IQ7LanguageContext*>(c)->ExecuteProjectMethod(&four, &none, nullptr);
  EXPECT_EQ(runs, 2);
}

TEST(ContextCore, FormulaErrorsReachTheErrorMethod) {
  FakeDatabase db;
  FakeInterpreter interpreter(&db);
  Process p(&db);
  p.fContext->SetOnErrorCallback("onError");
  interpreter.fFormulaResult = 20;
  champvar result;
  calcblock* before = p.fContext->SwapCalcBlock(reinterpret_cast<calcblock*>(&db));
  EXPECT_EQ(p.fContext->ExecuteFormula(nullptr, nullptr, nullptr, 0, &result), 20);
  EXPECT_EQ(db.fErrorMethodRuns, 1);
  EXPECT_EQ(p.fContext->GetCurrentCalcBlock(), reinterpret_cast<calcblock*>(&db));  // restored
  p.fContext->SwapCalcBlock(before);
}

TEST(ContextCore, ServiceSlotsFollowTheirHoldersAndOwnership) {
  FakeDatabase db;
  Process p(&db);
  VDBLanguageContext* master = p.fContext.Get();
  VDBLanguageContext* half = master->GetContext_interpreted();
  auto component = vkit::AdoptRef(p.fRoot->CreateContext(nullptr, master));

  SetSlotFactory(ESlot::WindowStack, [] { return new vkit::VRefCountedObject; });
  EXPECT_EQ(component->GetWindowStack(), master->GetWindowStack());  // held by the host master
  SetSlotFactory(ESlot::WindowStack, nullptr);

  EXPECT_EQ(master->GetNamedSetList(false), nullptr);  // never created unasked

  // Setters retain the new object and release the previous one.
  auto first = vkit::AdoptRef(new vkit::VRefCountedObject);
  auto second = vkit::AdoptRef(new vkit::VRefCountedObject);
  half->SetSlot(ESlot::BeginSQLSession, first.Get());
  EXPECT_EQ(first->GetRefCount(), 2);
  EXPECT_EQ(component->GetSlot(ESlot::BeginSQLSession), first.Get());
  component->SetSlot(ESlot::BeginSQLSession, second.Get());
  EXPECT_EQ(first->GetRefCount(), 1);
  vkit::VRefCountedObject* retained = master->RetainSlot(ESlot::BeginSQLSession);
  EXPECT_EQ(second->GetRefCount(), 3);
  retained->Release();

  // Per-context slots stay with each context; the SQL base's release is announced.
  static int notices = 0;
  SetSQLBaseReleaseNotice([](vkit::VRefCountedObject*) { ++notices; });
  half->SetSlot(ESlot::CurrentSQLBase, first.Get());
  EXPECT_EQ(master->GetSlot(ESlot::CurrentSQLBase), nullptr);
  half->SetSlot(ESlot::CurrentSQLBase, first.Get());  // the same base: no notice
  EXPECT_EQ(notices, 0);
  half->SetSlot(ESlot::CurrentSQLBase, second.Get());
  EXPECT_EQ(notices, 1);

  // Reinitialising releases the slots marked so and keeps the others.
  master->SetSlot(ESlot::LDAPClient, first.Get());
  master->Reinitialize();
  EXPECT_EQ(master->GetSlot(ESlot::BeginSQLSession), nullptr);
  EXPECT_EQ(half->GetSlot(ESlot::CurrentSQLBase), nullptr);
  EXPECT_EQ(notices, 2);
  EXPECT_EQ(master->GetSlot(ESlot::LDAPClient), first.Get());
  EXPECT_EQ(second->GetRefCount(), 1);
  SetSQLBaseReleaseNotice(nullptr);

  // Value slots.
  vkit::VString id;
  EXPECT_FALSE(component->GetWebSessionID(id));
  component->SetWebSessionID("ABC");
  EXPECT_TRUE(master->GetWebSessionID(id));
  master->SetCommunicationTimeOut(-5);
  EXPECT_EQ(half->GetCommunicationTimeOut(), 0u);
  master->SetCommunicationTimeOut(2);
  EXPECT_EQ(half->GetCommunicationTimeOut(), 120u);
  EXPECT_EQ(master->GetLastSelectedMenu(), 0u);
  uint8_t flag = 0;
  half->PushSelectedMenu(77, 1);
  EXPECT_EQ(component->GetLastSelectedMenu(&flag), 77u);
  EXPECT_EQ(flag, 1);
  master->SetMethodAccessMode(3);
  EXPECT_EQ(master->GetMethodAccessMode(), 0);
  master->CloseOpenedFile();  // nothing opened: nothing happens
  master->SetOpenedFile(5);
  master->CloseOpenedFile();
  EXPECT_EQ(master->GetOpenedFile(), 0u);
}

TEST(ContextCore, PreemptiveProcessesKeepTheirOwnManagers) {
  FakeDatabase db;
  SetSlotFactory(ESlot::FileManager, [] { return new vkit::VRefCountedObject; });
  auto root = vkit::AdoptRef(CreateLanguageRootForDatabase(&db, nullptr, true, false));
  Process a(&db, root.Get()), b(&db, root.Get());
  EXPECT_EQ(a.fContext->GetQ7FileManager(), b.fContext->GetQ7FileManager());
  vkit::VRefCountedObject* own = nullptr;
  bool interprocessVisible = true;
  auto task = vkit::AdoptRef(new vkit::VTask("p", vkit::eTaskKindPreemptive, [&](vkit::VTask*) {
    Process c(&db, root.Get());
    own = c.fContext->GetQ7FileManager();
    EXPECT_EQ(own, c.fContext->GetQ7FileManager());
    champvar v;
    interprocessVisible = c.fContext->GetContextVariable(kScopeInterprocess, Name("<>x"), 0, v);
    own = own == a.fContext->GetQ7FileManager() ? nullptr : own;
    return 0;
  }));
  ASSERT_EQ(task->Run(), vkit::VE_OK);
  ASSERT_TRUE(task->WaitForDeath(10000));
  EXPECT_NE(own, nullptr);
  EXPECT_FALSE(interprocessVisible);
  SetSlotFactory(ESlot::FileManager, nullptr);
}

TEST(ContextCore, CellPoolKeepsTwenty) {
  FakeDatabase db;
  Process p(&db);
  VDBLanguageContext_interpreted* half = p.fContext->GetContext_interpreted();
  std::vector<champvar*> cells;
  for (int i = 0; i < 21; ++i) cells.push_back(half->AllocateChampvar());
  for (champvar* cell : cells) half->FreeChampvar(cell);
  EXPECT_EQ(half->GetPooledCellCount(), 20u);
}

}  // namespace
}  // namespace q7
