// Messages between tasks: delivery, delays (on a replaced clock), waits and their failures.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/tasks/VRunLoop.h"
#include "platform/bedrock/tasks/VSyncEvent.h"
#include "platform/bedrock/tasks/VTaskErrors.h"
#include "platform/bedrock/tasks/VTaskMgr.h"
#include "platform/ipc/VMessageCallFunctor.h"
#include "platform/ipc/VMethodCallMessage.h"

using namespace vkit;

namespace {

VRefPtr<VTask> MakeTask(const char* name, ETaskKind kind, VTask::Body body) {
  return AdoptRef(new VTask(VString(name), kind, std::move(body)));
}

// A task that executes its messages until it is killed.
VRefPtr<VTask> MakeServer(const char* name, ETaskKind kind = eTaskKindPreemptive) {
  auto t = MakeTask(name, kind, [](VTask* self) -> sLONG {
    while (!self->IsDying()) self->ExecuteMessagesWithTimeout(1000);
    return 0;
  });
  t->Run();
  return t;
}

class FakeClock : public IClock {
 public:
  std::atomic<sLONG8> fNow{1000};
  sLONG8 GetMilliseconds() const override { return fNow.load(); }
};

struct StFakeClock {
  FakeClock fClock;
  StFakeClock() { VTaskMgr::Get()->SetClock(&fClock); }
  ~StFakeClock() { VTaskMgr::Get()->SetClock(nullptr); }
  void Advance(sLONG8 ms) { fClock.fNow += ms; }
};

}  // namespace

TEST(VMessage, DelayedMessagesArriveInTimeOrder) {
  StFakeClock clock;
  std::vector<int> order;
  VTask* main = VTask::GetMain();
  auto post = [&](int id, sLONG delay) {
    VMessageCallFunctor::Create([&order, id] { order.push_back(id); })->PostTo(main, false, delay);
  };
  post(30, 30);
  post(10, 10);
  post(20, 20);
  post(11, 10);  // same due time: posting order
  post(0, 0);
  EXPECT_TRUE(VRunLoop::RunLoopOnce(0));
  EXPECT_EQ(order, (std::vector<int>{0}));
  EXPECT_FALSE(VRunLoop::RunLoopOnce(0));
  clock.Advance(9);
  EXPECT_FALSE(VRunLoop::RunLoopOnce(0));
  clock.Advance(1);
  EXPECT_TRUE(VRunLoop::RunLoopOnce(0));
  EXPECT_EQ(order, (std::vector<int>{0, 10, 11}));
  clock.Advance(100);
  EXPECT_TRUE(VRunLoop::RunLoopOnce(0));
  EXPECT_EQ(order, (std::vector<int>{0, 10, 11, 20, 30}));
}

TEST(VMessage, RunLoopWakesForAMessageFromAThread) {
  std::atomic<bool> ran{false};
  auto poster = MakeTask("poster", eTaskKindPreemptive, [&](VTask*) -> sLONG {
    VTask::Sleep(10);
    return VMessageCallFunctor::Create([&] { ran = true; })->PostTo(VTask::GetMain()) == VE_OK ? 0 : 1;
  });
  poster->Run();
  sLONG8 start = VTaskMgr::Get()->GetMilliseconds();
  EXPECT_TRUE(VRunLoop::RunLoopOnce(10000));
  EXPECT_LT(VTaskMgr::Get()->GetMilliseconds() - start, 5000);
  EXPECT_TRUE(ran.load());
  EXPECT_TRUE(poster->WaitForDeath(5000));
  EXPECT_GE(VRunLoop::GetWakeUpDescriptor(), 0);
}

TEST(VMessage, SendOrPostRunsAtOnceOnTheCurrentTask) {
  VTask* runOn = nullptr;
  auto message = VMessageCallFunctor::Create([&] { runOn = VTask::GetCurrent(); });
  EXPECT_EQ(message->SendOrPostTo(VTask::GetMain()), VE_OK);
  EXPECT_EQ(runOn, VTask::GetMain());
  EXPECT_TRUE(message->IsExecuted());

  // A task that runs no message until it is killed.
  auto mute = MakeTask("mute", eTaskKindPreemptive, [](VTask* self) -> sLONG {
    while (!self->IsDying()) VTask::Sleep(1000);
    return 0;
  });
  mute->Run();
  auto remote = VMessageCallFunctor::Create([] {});
  EXPECT_EQ(remote->SendOrPostTo(mute.Get()), VE_OK);
  EXPECT_EQ(remote->GetState(), VMessage::ePosted);
  // A second post while it waits in the queue is refused.
  StErrorContextInstaller errors(false, true);
  EXPECT_EQ(remote->PostTo(mute.Get()), VE_INVALID_PARAMETER);
  mute->Kill();
  EXPECT_TRUE(mute->WaitForDeath(5000));
  EXPECT_EQ(remote->GetState(), VMessage::eDiscarded);
}

TEST(VMessage, PostToAndWaitRunsOnTheTargetAndReturnsItsResult) {
  struct Adder : VRefCountedObject {
    VTask* fRanOn = nullptr;
    sLONG Add(sLONG a, sLONG b) {
      fRanOn = VTask::GetCurrent();
      return a + b;
    }
  };
  auto server = MakeServer("server");
  VRefPtr<Adder> adder = AdoptRef(new Adder);
  auto message = NewMethodCallMessage(adder.Get(), &Adder::Add, 2, 40);
  EXPECT_EQ(adder->GetRefCount(), 2);  // the message holds it
  EXPECT_EQ(message->PostToAndWait(server.Get(), 10000), VE_OK);
  EXPECT_EQ(message->GetResult(), 42);
  EXPECT_EQ(adder->fRanOn, server.Get());
  server->Kill();
  EXPECT_TRUE(server->WaitForDeath(5000));
  message.Clear();
  EXPECT_EQ(adder->GetRefCount(), 1);
}

TEST(VMessage, PostAndWaitToATaskThatDiesReturnsAnError) {
  for (ETaskKind kind : {eTaskKindPreemptive, eTaskKindFiber}) {
    SCOPED_TRACE(kind);
    // The task never executes its messages and ends after a while.
    auto mute = MakeTask("mute", kind, [](VTask*) -> sLONG {
      VTask::Sleep(30);
      return 0;
    });
    mute->Run();
    std::atomic<bool> ran{false};
    auto message = VMessageCallFunctor::Create([&] { ran = true; });
    StErrorContextInstaller errors(false, true);
    EXPECT_EQ(message->PostToAndWait(mute.Get()), VE_TASK_DEAD);
    EXPECT_EQ(errors.GetLastError(), VE_TASK_DEAD);
    EXPECT_EQ(message->GetState(), VMessage::eDiscarded);
    EXPECT_FALSE(ran.load());
    EXPECT_TRUE(mute->WaitForDeath(5000));
    // Posting to a dead task fails at once.
    EXPECT_EQ(VMessageCallFunctor::Create([] {})->PostToAndWait(mute.Get()), VE_TASK_DEAD);
  }
}

TEST(VMessage, TimedOutMessageIsCancelledAndNeverRuns) {
  VSyncEvent go;
  auto late = MakeTask("late", eTaskKindPreemptive, [&](VTask* self) -> sLONG {
    go.Lock(10000);
    self->ExecuteMessages(true);
    return 0;
  });
  late->Run();
  std::atomic<bool> ran{false};
  auto message = VMessageCallFunctor::Create([&] { ran = true; });
  StErrorContextInstaller errors(false, true);
  EXPECT_EQ(message->PostToAndWait(late.Get(), 20), VE_TASK_TIMEOUT);
  EXPECT_EQ(message->GetState(), VMessage::eCancelled);
  go.Unlock();
  EXPECT_TRUE(late->WaitForDeath(5000));
  EXPECT_FALSE(ran.load());
}

TEST(VMessage, TasksAskingEachOtherDoNotDeadlock) {
  // a and b each wait for the other at the same time; both keep executing their messages.
  VSyncEvent bothStarted;
  std::atomic<int> ready{0};
  VRefPtr<VTask> a, b;
  std::atomic<int> answered{0};
  auto asker = [&](VRefPtr<VTask>* other) {
    return [&, other](VTask* self) -> sLONG {
      if (++ready == 2) bothStarted.Unlock();
      bothStarted.Lock(10000);
      auto m = VMessageCallFunctor::Create([&] { ++answered; });
      sLONG ok = m->PostToAndWaitExecutingMessages(other->Get(), 10000) == VE_OK ? 1 : 0;
      // Stay until the other one has its answer too.
      for (int i = 0; i < 1000 && answered < 2; ++i) self->ExecuteMessagesWithTimeout(10);
      return ok;
    };
  };
  a = MakeTask("a", eTaskKindPreemptive, asker(&b));
  b = MakeTask("b", eTaskKindPreemptive, asker(&a));
  a->Run();
  b->Run();
  EXPECT_TRUE(a->WaitForDeath(20000));
  EXPECT_TRUE(b->WaitForDeath(20000));
  EXPECT_EQ(a->GetExitStatus() + b->GetExitStatus(), 2);
  EXPECT_EQ(answered.load(), 2);
}

TEST(VMessage, FiberWaitingForAThreadLetsOtherFibersRun) {
  auto server = MakeServer("server");
  std::atomic<int> spins{0};
  std::atomic<bool> done{false};
  VSyncEvent proceed;
  auto asker = MakeTask("asker", eTaskKindFiber, [&](VTask*) -> sLONG {
    auto m = VMessageCallFunctor::Create([&] { proceed.Lock(10000); });
    VError err = m->PostToAndWait(server.Get(), 10000);
    done = true;
    return err == VE_OK ? 1 : 0;
  });
  auto spinner = MakeTask("spinner", eTaskKindFiber, [&](VTask*) -> sLONG {
    while (spins < 5) {
      ++spins;
      VTaskMgr::Get()->YieldNow();
    }
    proceed.Unlock();  // only runs if the asker's wait did not block the thread
    return 0;
  });
  asker->Run();
  spinner->Run();
  EXPECT_TRUE(asker->WaitForDeath(10000));
  EXPECT_EQ(asker->GetExitStatus(), 1);
  EXPECT_TRUE(spinner->WaitForDeath(1000));
  server->Kill();
  EXPECT_TRUE(server->WaitForDeath(5000));
}

TEST(VMessage, FiberServesMessagesPostedFromAThread) {
  auto server = MakeServer("fiber-server", eTaskKindFiber);
  VTask* ranOn = nullptr;
  auto client = MakeTask("client", eTaskKindPreemptive, [&](VTask*) -> sLONG {
    auto m = VMessageCallFunctor::Create([&] { ranOn = VTask::GetCurrent(); });
    return m->PostToAndWait(server.Get(), 10000) == VE_OK ? 1 : 0;
  });
  client->Run();
  EXPECT_TRUE(client->WaitForDeath(10000));  // the main thread runs the fiber meanwhile
  EXPECT_EQ(client->GetExitStatus(), 1);
  EXPECT_EQ(ranOn, server.Get());
  server->Kill();
  EXPECT_TRUE(server->WaitForDeath(5000));
}
