// Critical sections and sync events between threads, between fibers, and between the two.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/bedrock/tasks/StLocker.h"
#include "platform/bedrock/tasks/VCriticalSection.h"
#include "platform/bedrock/tasks/VSyncEvent.h"
#include "platform/bedrock/tasks/VTaskMgr.h"

using namespace vkit;

namespace {
VRefPtr<VTask> MakeTask(const char* name, ETaskKind kind, VTask::Body body) {
  return AdoptRef(new VTask(VString(name), kind, std::move(body)));
}
}  // namespace

TEST(VCriticalSection, IsRecursiveAndOwnedByOneTask) {
  VCriticalSection cs;
  ASSERT_TRUE(cs.Lock());
  ASSERT_TRUE(cs.Lock());
  ASSERT_TRUE(cs.TryToLock());
  EXPECT_EQ(cs.GetUseCount(), 3);
  std::atomic<int> otherGot{-1};
  auto probe = [&] {
    auto t = MakeTask("probe", eTaskKindPreemptive, [&](VTask*) -> sLONG {
      bool got = cs.TryToLock();
      otherGot = got;
      EXPECT_FALSE(cs.Unlock() && !got);  // unlocking what it does not own fails
      if (got) cs.Unlock();
      return 0;
    });
    t->Run();
    t->WaitForDeath(5000);
    return otherGot.load();
  };
  EXPECT_EQ(probe(), 0);
  cs.Unlock();
  cs.Unlock();
  EXPECT_EQ(probe(), 0);  // still held once
  cs.Unlock();
  EXPECT_EQ(cs.GetUseCount(), 0);
  EXPECT_FALSE(cs.Unlock());
  EXPECT_EQ(probe(), 1);
}

TEST(VCriticalSection, ContentionBetweenThreads) {
  VCriticalSection cs;
  long counter = 0;  // guarded by cs only
  std::vector<VRefPtr<VTask>> tasks;
  for (int i = 0; i < 4; ++i) {
    tasks.push_back(MakeTask("worker", eTaskKindPreemptive, [&](VTask*) -> sLONG {
      for (int n = 0; n < 20000; ++n) {
        StLocker<VCriticalSection> lock(&cs);
        StLocker<VCriticalSection> again(&cs);
        ++counter;
      }
      return 0;
    }));
    tasks.back()->Run();
  }
  // The main task contends too; its waits go through the fiber scheduler.
  for (int n = 0; n < 20000; ++n) {
    StLocker<VCriticalSection> lock(&cs);
    ++counter;
  }
  for (auto& t : tasks) EXPECT_TRUE(t->WaitForDeath(20000));
  EXPECT_EQ(counter, 5 * 20000);
}

TEST(VCriticalSection, FiberWaitingForAnotherFiberYieldsInsteadOfDeadlocking) {
  VCriticalSection cs;
  std::vector<int> order;
  auto holder = MakeTask("holder", eTaskKindFiber, [&](VTask*) -> sLONG {
    StLocker<VCriticalSection> lock(&cs);
    order.push_back(1);
    for (int i = 0; i < 3; ++i) VTaskMgr::Get()->YieldNow();  // the others run, and wait
    order.push_back(2);
    return 0;
  });
  auto waiter = MakeTask("waiter", eTaskKindFiber, [&](VTask*) -> sLONG {
    StLocker<VCriticalSection> lock(&cs);
    order.push_back(3);
    return 0;
  });
  holder->Run();
  waiter->Run();
  VTaskMgr::Get()->YieldNow();  // holder takes the section
  {
    StLocker<VCriticalSection> lock(&cs);  // the main task waits for it as well
    order.push_back(4);
  }
  EXPECT_TRUE(holder->WaitForDeath(5000));
  EXPECT_TRUE(waiter->WaitForDeath(5000));
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[0], 1);
  EXPECT_EQ(order[1], 2);
}

TEST(VCriticalSection, FiberWaitsForAThreadWithoutBlockingOtherFibers) {
  VCriticalSection cs;
  VSyncEvent held, release;
  std::atomic<int> spins{0};
  std::atomic<bool> fiberGot{false};
  auto thread = MakeTask("owner", eTaskKindPreemptive, [&](VTask*) -> sLONG {
    StLocker<VCriticalSection> lock(&cs);
    held.Unlock();
    release.Lock(5000);
    return 0;
  });
  thread->Run();
  ASSERT_TRUE(held.Lock(5000));
  auto waiter = MakeTask("waiter", eTaskKindFiber, [&](VTask*) -> sLONG {
    StLocker<VCriticalSection> lock(&cs);
    fiberGot = true;
    return 0;
  });
  auto spinner = MakeTask("spinner", eTaskKindFiber, [&](VTask*) -> sLONG {
    while (spins < 5) {
      ++spins;
      VTaskMgr::Get()->YieldNow();
    }
    release.Unlock();
    return 0;
  });
  waiter->Run();
  spinner->Run();
  EXPECT_TRUE(waiter->WaitForDeath(5000));
  EXPECT_TRUE(fiberGot.load());
  EXPECT_EQ(spins.load(), 5);
  EXPECT_TRUE(thread->WaitForDeath(5000));
}

TEST(VSyncEvent, LockWaitsUntilUnlockAndTimesOut) {
  VSyncEvent event;
  EXPECT_FALSE(event.IsSet());
  EXPECT_FALSE(event.Lock(10));
  auto setter = MakeTask("setter", eTaskKindPreemptive, [&](VTask*) -> sLONG {
    VTask::Sleep(10);
    event.Unlock();
    return 0;
  });
  setter->Run();
  EXPECT_TRUE(event.Lock(10000));  // the main task: through the fiber scheduler
  EXPECT_TRUE(event.Wait(0));
  event.ResetEvent();
  EXPECT_FALSE(event.Wait(0));
  EXPECT_TRUE(setter->WaitForDeath(5000));

  // A thread waiting for a fiber.
  VSyncEvent fromFiber;
  auto waiter = MakeTask("waiter", eTaskKindPreemptive, [&](VTask*) -> sLONG { return fromFiber.Lock(10000) ? 1 : 0; });
  auto fiber = MakeTask("fiber", eTaskKindFiber, [&](VTask*) -> sLONG {
    fromFiber.Unlock();
    return 0;
  });
  waiter->Run();
  fiber->Run();
  EXPECT_TRUE(waiter->WaitForDeath(10000));
  EXPECT_EQ(waiter->GetExitStatus(), 1);
  EXPECT_TRUE(fiber->WaitForDeath(1000));
}
