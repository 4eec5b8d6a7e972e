// Fixture and doubles for the process tests: a scheduler installed on the main thread, a
// process table, and a database whose language contexts record what the process layer asks.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "app/processes/IQ7Database.h"
#include "app/processes/IQ7DatabaseApplication.h"
#include "app/processes/IQ7LanguageContext.h"
#include "app/processes/IQ7MethodInfo.h"
#include "app/processes/IQ7ParameterList.h"
#include "app/processes/IQ7WindowServices.h"
#include "app/processes/Q7LaunchProcesses.h"
#include "app/processes/Q7MainLoop.h"
#include "app/processes/VQ7ProcessGlobals.h"
#include "app/processes/VQ7Scheduler.h"
#include "app/processes/VQ7SemaphoreList.h"
#include "app/processes/VQ7TaskManager.h"
#include "platform/bedrock/tasks/VRunLoop.h"
#include "platform/bedrock/tasks/VTaskMgr.h"

namespace q7test {

using namespace vkit;
using namespace q7;

// A method whose calls the test context runs through a function.
class TestMethod : public IQ7MethodInfo {
 public:
  TestMethod(IQ7Database* database, std::function<sWORD(IQ7ParameterList*)> run, uBYTE attribute = 0)
      : fDatabase(database), fRun(std::move(run)), fAttribute(attribute) {}
  IQ7Database* GetDatabase() const override { return fDatabase; }
  sLONG GetMethodID() const override { return 7; }
  uBYTE GetExecutionAttribute() const override { return fAttribute; }
  sWORD Run(IQ7ParameterList* parameters) const { return fRun ? fRun(parameters) : 0; }

 private:
  IQ7Database* fDatabase;
  std::function<sWORD(IQ7ParameterList*)> fRun;
  uBYTE fAttribute;
};

class TestParameters : public IQ7ParameterList {
 public:
  explicit TestParameters(sLONG value) : fValue(value) {}
  sLONG GetCount() const override { return 2; }
  sLONG fValue;
};

class TestContext : public IQ7LanguageContext {
 public:
  TestContext(IQ7Database* database, VQ7SemaphoreList* semaphores, bool remote)
      : fDatabase(database), fSemaphores(semaphores), fRemote(remote) {}
  void Abort(bool) override { fAborting = true; ++fAborts; }
  bool IsAborting() const override { return fAborting; }
  void Trace(sLONG reason) override { fTraceReasons.push_back(reason); }
  void Reset(sLONG) override { fAborting = false; }
  void HideDebugWindow() override {}
  void SyncThingsToForget() override {}
  void ReleaseComponentContexts() override {}
  void Dispose() override {}
  void ExecuteProjectMethod(IQ7MethodInfo* method, IQ7ParameterList* parameters, void*) override {
    fLastError = static_cast<TestMethod*>(method)->Run(parameters);
  }
  sWORD CheckErrorStack(bool) override { return std::exchange(fLastError, 0); }
  bool IsOnErrorCallbackEnabled() const override { return false; }
  IQ7Database* GetRootDatabase() const override { return fDatabase; }
  VQ7SemaphoreList* GetSemaphoreList() const override { return fSemaphores; }
  bool IsHostDatabaseRemote() const override { return fRemote; }

  std::atomic<bool> fAborting{false};
  std::atomic<sLONG> fAborts{0};
  std::vector<sLONG> fTraceReasons;
  sWORD fLastError = 0;

 private:
  IQ7Database* fDatabase;
  VQ7SemaphoreList* fSemaphores;
  bool fRemote;
};

// A database whose processes run TestContexts.
class TestDatabase : public IQ7Database {
 public:
  bool WithUnicodeLanguage() const override { return true; }
  bool IsHostDatabaseRemote() const override { return fRemote; }
  bool HasCompiledRoot() const override { return fCompiled; }
  bool IsCompiledMethodThreadSafe(sLONG) const override { return fThreadSafe; }
  bool IsDatabaseMethodDefined(sWORD method) const override { return method == 14; }
  void ExecuteDatabaseMethod(IQ7LanguageContext*, sWORD, IQ7ParameterList*) override {}
  void ExecuteDatabaseMethodWithLongs(IQ7LanguageContext*, sWORD method, const std::vector<sLONG>& parameters) override {
    std::lock_guard lock(fMutex);
    fDatabaseMethodCalls.push_back({method, parameters.empty() ? 0 : parameters[0]});
  }
  void ExecuteOnErrorCallback(IQ7LanguageContext*, sWORD) override {}

  bool fRemote = false;
  bool fCompiled = true;
  bool fThreadSafe = true;
  VQ7SemaphoreList fSemaphores;
  std::mutex fMutex;
  std::vector<std::pair<sWORD, sLONG>> fDatabaseMethodCalls;
};

// The running application of a TestDatabase: each process gets a TestContext, or none
// when asked to refuse.
class TestApplication : public IQ7DatabaseApplication {
 public:
  IQ7Database* GetDatabase() override { return &fDatabase; }
  bool CreateBaseContext(VQ7TaskConcrete*, const VUUID&, uLONG) override { return true; }
  bool InitLanguageContexts(VQ7TaskConcrete* process) override {
    if (fRefuseContexts) return false;
    process->SetLanguageContext(
        AdoptRef(new TestContext(&fDatabase, &fDatabase.fSemaphores, fDatabase.fRemote)).Get());
    return true;
  }
  sWORD GetLastResourceFile() override { return -1; }

  bool fRefuseContexts = false;
  TestDatabase fDatabase;
};

// Windows of the tests: one dirty window (number 5) of process 1 until it is drawn.
class TestWindows : public IQ7WindowServices {
 public:
  sLONG GetWindowProcess(sLONG window) override { return window == 5 ? 1 : -1; }
  bool WindowExists(sLONG window) override { return window == 5; }
  sLONG GetFirstDirtyWindowEligibleForUpdate(sLONG process, bool& beingUpdated) override {
    beingUpdated = false;
    return process == 1 && fDirty ? 5 : 0;
  }
  bool ExecuteUpdate(sLONG) override {
    fDirty = false;
    return false;
  }
  void DeleteProcessWindowStates(sLONG) override {}
  sLONG CountWindows(sLONG) override { return 1; }
  sLONG CountExternalWindows(sLONG) override { return 0; }
  sLONG GetActiveWindow() override { return 5; }
  sLONG GetMouseCaptureWindow() override { return fCapture; }
  sLONG GetSystemFocusWindow() override { return 0; }
  sLONG GetKeyboardFocusWindow() override { return 0; }
  sLONG GetWindowUnderPoint(Q7Point) override { return 5; }
  sLONG GetMouseUpWindow() override { return 0; }
  sLONG GetFrontWindow() override { return 5; }
  void ReleaseMouseCapture() override { fCapture = 0; }
  void ClearMouseUpWindow() override {}
  bool CreateBaseWindow(sLONG, const Q7Rect&) override { return true; }
  sWORD HideProcessWindows(sLONG) override { return 0; }
  void ShowProcessWindows(sLONG) override {}
  void BringProcessWindowsToFront(sLONG) override {}
  void DisposeProcessWindows(sLONG) override {}
  Q7Rect GetMainScreenBounds() override { return {0, 0, 1024, 768}; }
  sWORD GetToolbarHeight() override { return 0; }
  WindowRef GetFrontDocumentWindow() override { return 5; }
  bool IsMenuHandler(WindowRef) override { return true; }

  bool fDirty = false;
  sLONG fCapture = 0;
};

// The process system on the main thread for one test.
class ProcessTest : public ::testing::Test {
 protected:
  TestApplication fApp;  // installed as the running database by the tests that need one

  void SetUp() override {
    initprocesses();
    VQ7TaskManager::SetInstance(&fManager);
  }
  void TearDown() override {
    // Every process ends before the table goes away.
    for (sLONG n = 1; n <= fManager.GetGreatestPID(); ++n)
      if (VRefPtr<VQ7TaskConcrete> p = fManager.GetTask(n)) p->Abort();
    RunUntil([&] { return fManager.CountActiveTasks() == 0; }, 5000);
    EXPECT_EQ(fManager.CountActiveTasks(), 0);
    for (sLONG n = 1; n <= fManager.GetGreatestPID(); ++n)
      if (VRefPtr<VQ7TaskConcrete> p = fManager.GetTask(n))
        ADD_FAILURE() << "left: " << n << " " << p->GetTask()->GetName().ToUTF8() << " state " << p->GetTask()->GetState()
                      << " start " << p->GetStartState();
    fManager.ForgetAllWorkers();
    VQ7TaskManager::SetInstance(nullptr);
    deinitprocesses();
    IQ7DatabaseApplication::SetRunning(nullptr);
  }

  // Main-loop turns until the condition holds; false after timeoutMs of real time.
  static bool RunUntil(const std::function<bool()>& done, sLONG timeoutMs = 3000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      scanprocess(true, true);
      if (!done()) VRunLoop::WaitForWakeUp(1);
    }
    return true;
  }

  // A cooperative process running body; its number.
  sLONG Start(const char* name, std::function<void(VQ7TaskConcrete*)> body, uLONG flags = 0,
              taskusertype type = kTaskType_NewProcess) {
    return NewQ7Task(
        [body](VQ7TaskConcrete* p, IRefCountable*) -> sWORD {
          body(p);
          return 0;
        },
        0, VString(name), type, flags, nullptr);
  }

  // A body that takes requests until it is aborted.
  static void IdleUntilKilled(VQ7TaskConcrete* p) {
    while (!p->GetTask()->IsDying()) {
      p->CheckThingsToDo();
      VTaskMgr::Get()->YieldNow();
    }
  }

  // Declared first: it outlives the processes that use its contexts.
  VQ7TaskManager fManager;
};

}  // namespace q7test
