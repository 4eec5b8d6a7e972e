#include "ProcessTestSupport.h"

#include "app/processes/Q7ProcessQueries.h"
#include "app/processes/VQ7Worker.h"

namespace q7test {

namespace {
std::unique_ptr<IQ7ParameterList> Param(sLONG value) { return std::make_unique<TestParameters>(value); }
}  // namespace

class WorkerTest : public ProcessTest {
 protected:
  void SetUp() override {
    ProcessTest::SetUp();
    IQ7DatabaseApplication::SetRunning(&fApp);
    IQ7WindowServices::Set(&fWindows);  // cooperative workers get a base window
  }
  void TearDown() override {
    ProcessTest::TearDown();
    IQ7WindowServices::Set(nullptr);
  }
  // A method that records its parameter and the process that ran it; value 13 fails.
  VRefPtr<TestMethod> RecordingMethod() {
    return AdoptRef(new TestMethod(&fApp.fDatabase, [this](IQ7ParameterList* p) -> sWORD {
      sLONG value = static_cast<TestParameters*>(p)->fValue;
      std::lock_guard lock(fMutex);
      fRan.push_back({value, GetCurrentThreadProcessNumber()});
      return value == 13 ? 55 : 0;
    }));
  }
  void Post(VQ7Worker* worker, IQ7MethodInfo* method, sLONG value) {
    auto params = Param(value);
    worker->PostMessage(VQ7WorkerMessage::CreateProjectMethodMessage(method, params, false).Get());
    EXPECT_FALSE(params);  // taken over
  }
  std::vector<std::pair<sLONG, sLONG>> Ran() {
    std::lock_guard lock(fMutex);
    return fRan;
  }
  TestWindows fWindows;
  std::mutex fMutex;
  std::vector<std::pair<sLONG, sLONG>> fRan;  // (value, process)
};

TEST_F(WorkerTest, MessagesRunInOrderAndAFailureHandsTheRestToANewProcess) {
  fApp.fDatabase.fCompiled = false;  // cooperative
  VRefPtr<TestMethod> method = RecordingMethod();
  VRefPtr<VQ7Worker> worker = fManager.RetainWorkerOrCreatePersistent(VString("w"), method.Get());
  ASSERT_TRUE(worker);
  EXPECT_EQ(fManager.RetainWorker(VString("w")).Get(), worker.Get());
  EXPECT_TRUE(worker->CanRecycle());
  for (sLONG v : {1, 2, 13, 4}) Post(worker.Get(), method.Get(), v);
  EXPECT_FALSE(worker->CanRecycle());  // messages pending
  worker->CreateTaskIfNecessary();
  ASSERT_TRUE(RunUntil([&] { return Ran().size() == 4; }));
  Post(worker.Get(), method.Get(), 5);
  worker->CreateTaskIfNecessary();  // a process runs: nothing new
  ASSERT_TRUE(RunUntil([&] { return Ran().size() == 5; }));
  auto ran = Ran();
  const sLONG expected[] = {1, 2, 13, 4, 5};
  for (size_t i = 0; i < ran.size(); ++i) EXPECT_EQ(ran[i].first, expected[i]);
  EXPECT_EQ(ran[0].second, ran[2].second);  // one process up to the failure
  EXPECT_NE(ran[3].second, ran[2].second);  // a new one after it
  EXPECT_EQ(ran[3].second, ran[4].second);
  EXPECT_EQ(getprocesstype(ran[3].second), kTaskType_Worker);

  // Stopping: the queue is emptied and the process leaves its loop; the worker stays registered.
  worker->StopPersistentWorkerTask();
  ASSERT_TRUE(RunUntil([&] { return !worker->GetRunningTask(); }));
  EXPECT_FALSE(worker->HasPendingMessage());
  EXPECT_TRUE(worker->CanRecycle());
}

TEST_F(WorkerTest, PreemptiveWorkerRunsOnAThreadInOrder) {
  VRefPtr<TestMethod> method = AdoptRef(new TestMethod(&fApp.fDatabase, [this](IQ7ParameterList* p) -> sWORD {
    std::lock_guard lock(fMutex);
    fRan.push_back({static_cast<TestParameters*>(p)->fValue, VTaskMgr::Get()->IsMainThread() ? 0 : 1});
    return 0;
  }, kMethodAttribute_Preemptive));
  EXPECT_TRUE(ShouldLaunchMethodInPreemptiveThread(method.Get()));
  VRefPtr<VQ7Worker> worker = fManager.RetainWorkerOrCreatePersistent(VString("pre"), method.Get());
  for (sLONG v = 1; v <= 20; ++v) Post(worker.Get(), method.Get(), v);
  worker->CreateTaskIfNecessary();
  ASSERT_TRUE(RunUntil([&] { return Ran().size() == 20; }));
  auto ran = Ran();
  for (sLONG v = 1; v <= 20; ++v) {
    EXPECT_EQ(ran[size_t(v - 1)].first, v);
    EXPECT_EQ(ran[size_t(v - 1)].second, 1);  // off the main thread
  }
  // Posting wakes the waiting thread at once, not after its one-second wait.
  auto start = std::chrono::steady_clock::now();
  Post(worker.Get(), method.Get(), 21);
  ASSERT_TRUE(RunUntil([&] { return Ran().size() == 21; }));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

TEST_F(WorkerTest, PreemptiveOnlyWhenEveryConditionHolds) {
  auto method = AdoptRef(new TestMethod(&fApp.fDatabase, nullptr, kMethodAttribute_Preemptive));
  EXPECT_TRUE(ShouldLaunchMethodInPreemptiveThread(method.Get()));
  fApp.fDatabase.fThreadSafe = false;
  EXPECT_FALSE(ShouldLaunchMethodInPreemptiveThread(method.Get()));
  fApp.fDatabase.fThreadSafe = true;
  fApp.fDatabase.fRemote = true;
  EXPECT_FALSE(ShouldLaunchMethodInPreemptiveThread(method.Get()));
  fApp.fDatabase.fRemote = false;
  fApp.fDatabase.fCompiled = false;
  EXPECT_FALSE(ShouldLaunchMethodInPreemptiveThread(method.Get()));
  auto plain = AdoptRef(new TestMethod(&fApp.fDatabase, nullptr, 0));
  fApp.fDatabase.fCompiled = true;
  EXPECT_FALSE(ShouldLaunchMethodInPreemptiveThread(plain.Get()));
}

TEST_F(WorkerTest, MethodProcessRunsOnlyItsFirstMessage) {
  fApp.fDatabase.fCompiled = false;
  VRefPtr<TestMethod> method = RecordingMethod();
  uLONG id = 0;
  sLONG n = LaunchMethodTask(method.Get(), 0, VString("method"), kTaskType_NewProcess,
                             kStartFlag_LanguageContexts | kStartFlag_WaitForStart, Param(7), &id);
  ASSERT_GT(n, 0);
  EXPECT_GT(id, 0u);
  ASSERT_TRUE(RunUntil([&] { return !GetQ7Task(n); }));
  ASSERT_EQ(Ran().size(), 1u);
  EXPECT_EQ(Ran()[0].first, 7);
}

TEST_F(WorkerTest, RegistryKeepsABusyWorkerAndRecyclesAnIdleOne) {
  fApp.fDatabase.fCompiled = false;
  VRefPtr<TestMethod> method = RecordingMethod();
  EXPECT_FALSE(fManager.RetainWorkerOrCreatePersistent(VString(""), method.Get()));
  EXPECT_FALSE(fManager.RetainWorkerOrCreatePersistent(VString("x"), nullptr));
  EXPECT_FALSE(fManager.RetainWorker(VString("x")));

  VRefPtr<VQ7Worker> persistent = fManager.RetainWorkerOrCreatePersistent(VString("busy"), method.Get());
  Post(persistent.Get(), method.Get(), 1);  // pending: not recyclable
  auto other = AdoptRef(new VQ7Worker(VString("busy"), nullptr, false, nullptr));
  fManager.RegisterWorker(other.Get());
  EXPECT_EQ(fManager.RetainWorker(VString("busy")).Get(), persistent.Get());
  persistent->PurgeMessages();
  fManager.RegisterWorker(other.Get());
  EXPECT_EQ(fManager.RetainWorker(VString("busy")).Get(), other.Get());
  fManager.UnregisterWorker(persistent.Get());  // not the registered one: nothing
  EXPECT_EQ(fManager.RetainWorker(VString("busy")).Get(), other.Get());

  // Stopping a worker whose launch is pending discards its messages at once.
  auto priv = fManager.CreatePrivateWorker(VString("p"), method.Get(), nullptr);
  EXPECT_TRUE(priv->IsLaunching());
  Post(priv.Get(), method.Get(), 2);
  EXPECT_TRUE(priv->GetMessageEvent()->IsSet());
  priv->StopPersistentWorkerTask();
  EXPECT_FALSE(priv->HasPendingMessage());
  EXPECT_FALSE(priv->GetMessageEvent()->IsSet());
}

}  // namespace q7test
