// Tasks: fibers under an installed scheduler and under the round robin, threads in parallel,
// killing and dying, per-task error stacks and data, message waits.
#include <gtest/gtest.h>

#include <thread>

#include <chrono>

#include <atomic>
#include <string>
#include <vector>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/tasks/VSyncEvent.h"
#include "platform/bedrock/tasks/VTaskErrors.h"
#include "platform/bedrock/tasks/VTaskMgr.h"

using namespace vkit;

namespace {

VRefPtr<VTask> MakeTask(const char* name, ETaskKind kind, VTask::Body body, size_t stack = 0) {
  return AdoptRef(new VTask(VString(name), kind, std::move(body), stack));
}

// A scheduler that gives fibers their turns in the order a test chooses; fibers switch back
// to the main task whenever they yield or wait.
class OrderedScheduler : public IFiberScheduler {
 public:
  std::vector<VTask*> fOrder;
  std::atomic<int> fWakeUps{0};
  std::atomic<int> fPollingOff{0};

  void RunTurns() {
    for (VTask* t : fOrder)
      if (t->GetState() != TS_DEAD) VTaskMgr::Get()->YieldToFiber(t);
  }
  void Yield() override { YieldNow(); }
  void YieldNow() override {
    if (VTask::GetCurrent()->IsMain())
      RunTurns();
    else
      VTaskMgr::Get()->YieldToFiber(VTask::GetMain());
  }
  void WaitFlag(sLONG* flag, sLONG value) override { WaitFlagWithTimeout(flag, value, -1); }
  void WaitFlagWithTimeout(sLONG* flag, sLONG value, sLONG ms) override {
    sLONG8 deadline = ms < 0 ? -1 : VTaskMgr::Get()->GetMilliseconds() + ms;
    while (std::atomic_ref<sLONG>(*flag).load() == value &&
           (deadline < 0 || VTaskMgr::Get()->GetMilliseconds() < deadline))
      YieldNow();
  }
  void SetSystemEventPolling(bool on) override { fPollingOff += on ? -1 : 1; }
  void PollAndExecuteUpdateEvent() override {}
  void SetDirectUpdate(bool) override {}
  void WakeUpSystemEventPolling() override { ++fWakeUps; }
  void SetSystemCallCFRunloop(bool) override {}
  bool ExecuteInProcess0() override { return !VTask::GetCurrent()->IsMain(); }
  void SetDirectUpdateAllowedEvenIfWaitingForFlag(bool) override {}
};

struct StInstallScheduler {
  explicit StInstallScheduler(IFiberScheduler* s) { VTaskMgr::Get()->SetFiberScheduler(s); }
  ~StInstallScheduler() { VTaskMgr::Get()->SetFiberScheduler(nullptr); }
};

// A queue item that counts its runs.
class CountingItem : public VMessageQueueItem {
 public:
  std::atomic<int> fRuns{0};
  std::atomic<int> fDiscards{0};
  VTask* fRanOn = nullptr;
  void ExecuteFromQueue(VTask* task) override {
    fRanOn = task;
    ++fRuns;
  }
  void DiscardFromQueue() override { ++fDiscards; }
};

}  // namespace

TEST(VTask, MainThreadIsTheMainTask) {
  VTask* main = VTask::GetCurrent();
  EXPECT_TRUE(main->IsMain());
  EXPECT_EQ(main, VTaskMgr::Get()->GetMainTask());
  EXPECT_EQ(main->GetState(), TS_RUNNING);
  EXPECT_TRUE(VTaskMgr::Get()->IsMainThread());
  EXPECT_GT(VTaskMgr::Get()->GetCurrentFreeStackSize(), 16u * 1024);
  main->Kill();  // the main task cannot be killed
  EXPECT_FALSE(main->IsDying());
}

TEST(VTask, FibersSwitchInTheOrderTheInstalledSchedulerChooses) {
  OrderedScheduler* scheduler = new OrderedScheduler;
  StInstallScheduler install(scheduler);
  scheduler->Release();  // the task manager holds it now
  std::vector<std::string> log;
  auto body = [&log](const char* name) {
    return [&log, name](VTask* self) -> sLONG {
      EXPECT_EQ(VTask::GetCurrent(), self);
      EXPECT_TRUE(VTaskMgr::Get()->IsMainThread());
      log.push_back(std::string(name) + "1");
      VTaskMgr::Get()->Yield();
      log.push_back(std::string(name) + "2");
      return 7;
    };
  };
  auto a = MakeTask("A", eTaskKindFiber, body("A"));
  auto b = MakeTask("B", eTaskKindFiber, body("B"));
  auto c = MakeTask("C", eTaskKindFiber, body("C"));
  for (auto* t : {a.Get(), b.Get(), c.Get()}) ASSERT_EQ(t->Run(), VE_OK);
  EXPECT_EQ(a->Run(), VE_TASK_ALREADY_STARTED);
  scheduler->fOrder = {c.Get(), a.Get(), b.Get()};
  EXPECT_EQ(a->GetState(), TS_STARTING);
  scheduler->RunTurns();
  EXPECT_EQ(a->GetState(), TS_RUNNING);
  scheduler->RunTurns();
  EXPECT_EQ(log, (std::vector<std::string>{"C1", "A1", "B1", "C2", "A2", "B2"}));
  for (auto* t : {a.Get(), b.Get(), c.Get()}) {
    EXPECT_EQ(t->GetState(), TS_DEAD);
    EXPECT_EQ(t->GetExitStatus(), 7);
  }
  EXPECT_EQ(VTask::GetCurrent(), VTask::GetMain());
  EXPECT_FALSE(VTaskMgr::Get()->YieldToFiber(a.Get()));  // dead
}

TEST(VTask, SchedulerCallsAreForwardedToTheInstalledScheduler) {
  OrderedScheduler* scheduler = new OrderedScheduler;
  {
    StInstallScheduler install(scheduler);
    VRefPtr<IFiberScheduler> current(AdoptRef(VTaskMgr::Get()->RetainFiberScheduler()));
    EXPECT_EQ(current.Get(), scheduler);
    VTaskMgr::Get()->SetSystemEventPolling(false);
    EXPECT_EQ(scheduler->fPollingOff.load(), 1);
    VTaskMgr::Get()->SetSystemEventPolling(true);
    EXPECT_EQ(scheduler->fPollingOff.load(), 0);
    EXPECT_FALSE(VTaskMgr::Get()->ExecuteInProcess0());
    // A post from another thread to the main task wakes the application's event wait.
    CountingItem* item = new CountingItem;
    auto poster = MakeTask("poster", eTaskKindPreemptive, [item](VTask*) -> sLONG {
      VTaskMgr::Get()->WakeUpSystemEventPolling();
      VTask::GetMain()->PostMessage(item);
      return 0;
    });
    poster->Run();
    EXPECT_TRUE(poster->WaitForDeath(5000));
    EXPECT_GE(scheduler->fWakeUps.load(), 2);
    EXPECT_EQ(VTask::GetMain()->ExecuteMessages(), 1);
    item->Release();
  }
  // A dying thread wakes the main task through the scheduler after its state reads dead,
  // so it may still hold a reference for a moment: wait (bounded) for that one to go.
  for (int i = 0; i < 1000 && scheduler->GetRefCount() != 1; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(scheduler->GetRefCount(), 1);
  scheduler->Release();
}

TEST(VTask, RoundRobinRunsFibersWithoutAnInstalledScheduler) {
  std::vector<int> trace;
  auto body = [&trace](int id) {
    return [&trace, id](VTask*) -> sLONG {
      for (int i = 0; i < 3; ++i) {
        trace.push_back(id);
        VTaskMgr::Get()->YieldNow();
      }
      return 0;
    };
  };
  auto a = MakeTask("a", eTaskKindFiber, body(1));
  auto b = MakeTask("b", eTaskKindFiber, body(2));
  a->Run();
  b->Run();
  EXPECT_TRUE(b->WaitForDeath(5000));
  EXPECT_TRUE(a->WaitForDeath(5000));
  EXPECT_EQ(trace, (std::vector<int>{1, 2, 1, 2, 1, 2}));
}

TEST(VTask, FiberSleepLetsOtherFibersRun) {
  std::atomic<int> ticks{0};
  std::atomic<bool> stop{false};
  auto sleeper = MakeTask("sleeper", eTaskKindFiber, [&](VTask*) -> sLONG {
    VTask::Sleep(40);
    stop = true;
    return 0;
  });
  auto counter = MakeTask("counter", eTaskKindFiber, [&](VTask*) -> sLONG {
    while (!stop) {
      ++ticks;
      VTaskMgr::Get()->YieldNow();
    }
    return 0;
  });
  sleeper->Run();
  counter->Run();
  EXPECT_TRUE(sleeper->WaitForDeath(5000));
  EXPECT_TRUE(counter->WaitForDeath(5000));
  EXPECT_GT(ticks.load(), 1);
}

TEST(VTask, FiberStackIsItsOwn) {
  size_t freeInFiber = 0;
  auto f = MakeTask("stack", eTaskKindFiber,
                    [&](VTask*) -> sLONG {
                      freeInFiber = VTaskMgr::Get()->GetCurrentFreeStackSize();
                      return 0;
                    },
                    256 * 1024);
  f->Run();
  EXPECT_TRUE(f->WaitForDeath(5000));
  EXPECT_GT(freeInFiber, 64u * 1024);
  EXPECT_LE(freeInFiber, 256u * 1024);
}

TEST(VTask, PreemptiveTasksRunInParallel) {
  // Each waits for the other's signal: only two tasks running at once can both finish.
  VSyncEvent aReady, bReady;
  std::atomic<int> met{0};
  auto a = MakeTask("a", eTaskKindPreemptive, [&](VTask*) -> sLONG {
    aReady.Unlock();
    if (bReady.Lock(5000)) ++met;
    return 0;
  });
  auto b = MakeTask("b", eTaskKindPreemptive, [&](VTask*) -> sLONG {
    bReady.Unlock();
    if (aReady.Lock(5000)) ++met;
    return 0;
  });
  a->Run();
  b->Run();
  EXPECT_TRUE(a->WaitForDeath(10000));
  EXPECT_TRUE(b->WaitForDeath(10000));
  EXPECT_EQ(met.load(), 2);
  EXPECT_NE(a->GetID(), b->GetID());
}

TEST(VTask, KillEndsWaitsAndTheTaskDies) {
  for (ETaskKind kind : {eTaskKindPreemptive, eTaskKindFiber}) {
    SCOPED_TRACE(kind);
    std::atomic<bool> sleptFully{true};
    auto t = MakeTask("victim", kind, [&](VTask* self) -> sLONG {
      sleptFully = VTask::Sleep(60000);
      while (!self->IsDying()) self->ExecuteMessagesWithTimeout(60000);
      return 3;
    });
    t->Run();
    VTask::Sleep(20);
    EXPECT_NE(t->GetState(), TS_DEAD);
    t->Kill();
    EXPECT_TRUE(t->IsDying());
    EXPECT_TRUE(t->WaitForDeath(5000));
    EXPECT_EQ(t->GetState(), TS_DEAD);
    EXPECT_FALSE(sleptFully.load());
    EXPECT_EQ(t->GetExitStatus(), 3);
    // A dead task refuses messages.
    CountingItem* item = new CountingItem;
    EXPECT_EQ(t->PostMessage(item), VE_TASK_DEAD);
    item->Release();
  }
}

TEST(VTask, ExitUnwindsTheTaskAndAWaitForDeathTimesOut) {
  struct Guard {
    std::atomic<bool>* fDone;
    ~Guard() { *fDone = true; }
  };
  std::atomic<bool> unwound{false};
  VSyncEvent go;
  auto t = MakeTask("exiting", eTaskKindPreemptive, [&](VTask* self) -> sLONG {
    Guard g{&unwound};
    go.Lock();
    self->Exit(42);
    return 0;
  });
  t->Run();
  EXPECT_FALSE(t->WaitForDeath(20));
  go.Unlock();
  EXPECT_TRUE(t->WaitForDeath(5000));
  EXPECT_TRUE(unwound.load());
  EXPECT_EQ(t->GetExitStatus(), 42);
}

TEST(VTask, EachTaskHasItsOwnErrorStack) {
  VError seen[3] = {};
  VSyncEvent thrown;
  auto fiberA = MakeTask("a", eTaskKindFiber, [&](VTask*) -> sLONG {
    ThrowError(VKIT_ERROR(9001));
    VTaskMgr::Get()->YieldNow();  // b throws meanwhile, on the same thread
    seen[0] = GetLastError();
    return 0;
  });
  auto fiberB = MakeTask("b", eTaskKindFiber, [&](VTask*) -> sLONG {
    EXPECT_EQ(GetLastError(), VE_OK);
    ThrowError(VKIT_ERROR(9002));
    VTaskMgr::Get()->YieldNow();
    seen[1] = GetLastError();
    return 0;
  });
  auto thread = MakeTask("t", eTaskKindPreemptive, [&](VTask* self) -> sLONG {
    ThrowError(VKIT_ERROR(9003));
    thrown.Lock(5000);
    seen[2] = GetLastError();
    EXPECT_EQ(VErrorTaskContext::GetCurrent(), self->GetErrorContext());
    return 0;
  });
  StErrorContextInstaller mainScope(false);
  fiberA->Run();
  fiberB->Run();
  thread->Run();
  EXPECT_TRUE(fiberA->WaitForDeath(5000));
  EXPECT_TRUE(fiberB->WaitForDeath(5000));
  thrown.Unlock();
  EXPECT_TRUE(thread->WaitForDeath(5000));
  EXPECT_EQ(seen[0], VKIT_ERROR(9001));
  EXPECT_EQ(seen[1], VKIT_ERROR(9002));
  EXPECT_EQ(seen[2], VKIT_ERROR(9003));
  EXPECT_EQ(mainScope.GetLastError(), VE_OK);
  EXPECT_EQ(VErrorTaskContext::GetCurrent(), VTask::GetMain()->GetErrorContext());
}

TEST(VTask, AdoptedThreadHasATaskAndItsErrorStackIsKept) {
  std::thread foreign([] {
    ThrowError(VKIT_ERROR(9100));  // before the thread has a task
    VTask* self = VTask::GetCurrent();
    EXPECT_TRUE(self->IsAdopted());
    EXPECT_EQ(VTask::GetLastError(), VKIT_ERROR(9100));
    for (auto& t : VTaskMgr::Get()->GetTasks()) EXPECT_NE(t.Get(), self);
  });
  foreign.join();
}

TEST(VTask, DataKeysAreFreedWhenTheTaskDies) {
  static std::atomic<int> freed{0};
  static const VTaskDataKey key = VTaskMgr::Get()->CreateDataKey([](void* p) {
    delete static_cast<int*>(p);
    ++freed;
  });
  freed = 0;
  ASSERT_GE(key, 0);
  void* seen = nullptr;
  auto t = MakeTask("data", eTaskKindPreemptive, [&](VTask* self) -> sLONG {
    EXPECT_EQ(self->GetData(key), nullptr);
    self->SetData(key, new int(5));
    seen = self->GetData(key);
    return 0;
  });
  t->Run();
  EXPECT_TRUE(t->WaitForDeath(5000));
  EXPECT_NE(seen, nullptr);
  EXPECT_EQ(t->GetData(key), nullptr);
  EXPECT_EQ(freed.load(), 1);
  EXPECT_EQ(VTask::GetMain()->GetData(key), nullptr);
  EXPECT_EQ(VTask::GetMain()->GetData(-1), nullptr);
}

TEST(VTask, ExecuteMessagesWithTimeout) {
  VTask* main = VTask::GetMain();
  VTaskMgr* mgr = VTaskMgr::Get();
  // Nothing comes: false once the time is out.
  sLONG8 start = mgr->GetMilliseconds();
  EXPECT_FALSE(main->ExecuteMessagesWithTimeout(30));
  EXPECT_GE(mgr->GetMilliseconds() - start, 30);
  // A message from a thread ends the wait early.
  CountingItem* item = new CountingItem;
  auto poster = MakeTask("poster", eTaskKindPreemptive, [item](VTask*) -> sLONG {
    VTask::Sleep(20);
    VTask::GetMain()->PostMessage(item);
    return 0;
  });
  start = mgr->GetMilliseconds();
  poster->Run();
  EXPECT_TRUE(main->ExecuteMessagesWithTimeout(10000));
  EXPECT_LT(mgr->GetMilliseconds() - start, 5000);
  EXPECT_EQ(item->fRuns.load(), 1);
  EXPECT_EQ(item->fRanOn, main);
  // Another task's messages are not ours to run.
  EXPECT_EQ(poster->ExecuteMessages(), 0);
  EXPECT_TRUE(poster->WaitForDeath(5000));
  item->Release();
}

TEST(VTask, WaitAndExecuteMessagesEndsOnSignalOrTimeout) {
  auto t = MakeTask("waiter", eTaskKindPreemptive, [](VTask* self) -> sLONG {
    bool timedOut = self->WaitAndExecuteMessages(60000);
    return timedOut ? 1 : 2;
  });
  t->Run();
  VTask::Sleep(10);
  t->SetMessageQueueEvent();
  EXPECT_TRUE(t->WaitForDeath(5000));
  EXPECT_EQ(t->GetExitStatus(), 2);
  EXPECT_TRUE(VTask::GetMain()->WaitAndExecuteMessages(10));
}

TEST(VTask, UrgentMessagesGoFirstAndIdleRunsWhatArrivesMeanwhile) {
  VTask* main = VTask::GetMain();
  std::vector<int> order;
  struct Item : VMessageQueueItem {
    std::vector<int>* fOrder;
    int fID;
    VMessageQueueItem* fThen = nullptr;
    Item(std::vector<int>* o, int id) : fOrder(o), fID(id) {}
    void ExecuteFromQueue(VTask* task) override {
      fOrder->push_back(fID);
      if (fThen) task->PostMessage(fThen);
    }
    void DiscardFromQueue() override {}
  };
  auto* one = new Item(&order, 1);
  auto* two = new Item(&order, 2);
  auto* three = new Item(&order, 3);
  one->fThen = three;
  main->PostMessage(one);
  main->PostMessage(two, true);
  EXPECT_EQ(main->ExecuteMessages(false), 2);  // three came during the run: next time
  EXPECT_EQ(main->ExecuteMessages(true), 1);
  EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
  for (Item* i : {one, two, three}) i->Release();
}

TEST(VTask, KillAllTasksKillsFibersAndThreads) {
  auto body = [](VTask* self) -> sLONG {
    while (!self->IsDying()) VTask::Sleep(1000);
    return 0;
  };
  auto f = MakeTask("f", eTaskKindFiber, body);
  auto t = MakeTask("t", eTaskKindPreemptive, body);
  f->Run();
  t->Run();
  auto tasks = VTaskMgr::Get()->GetTasks();
  EXPECT_GE(tasks.size(), 3u);
  EXPECT_TRUE(VTaskMgr::Get()->KillAllTasks(5000));
  EXPECT_EQ(f->GetState(), TS_DEAD);
  EXPECT_EQ(t->GetState(), TS_DEAD);
  EXPECT_EQ(VTaskMgr::Get()->GetTasks().size(), 1u);
}

TEST(VTaskMgr, DefaultStackSizeIsKeptInRange) {
  VTaskMgr* mgr = VTaskMgr::Get();
  size_t old = mgr->GetDefaultStackSize();
  mgr->SetDefaultStackSize(0);
  EXPECT_EQ(mgr->GetDefaultStackSize(), VTaskMgr::kMinStackSize);
  mgr->SetDefaultStackSize(size_t(-1));
  EXPECT_EQ(mgr->GetDefaultStackSize(), VTaskMgr::kMaxStackSize);
  mgr->SetDefaultStackSize(old);
  EXPECT_EQ(mgr->GetDefaultStackSize(), old);
}
