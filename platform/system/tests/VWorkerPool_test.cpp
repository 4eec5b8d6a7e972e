#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/system/SystemErrors.h"
#include "platform/system/VWorkerPool.h"

using namespace vkit;

TEST(VWorkerPool, RunsJobsOnSeveralThreadsAndStops) {
  StErrorContextInstaller ctx(false);
  VRefPtr<VWorkerPool> pool = AdoptRef(new VWorkerPool(0, 5, 60, 2, 4, 0));
  pool->SetWorkerName(VString("Q7 worker with a long name"));
  std::mutex m;
  std::set<std::thread::id> threads;
  std::atomic<int> done{0}, running{0}, maxRunning{0};
  for (int i = 0; i < 40; ++i) {
    ASSERT_EQ(pool->Submit([&] {
      int now = ++running;
      for (int seen = maxRunning; now > seen && !maxRunning.compare_exchange_weak(seen, now);) {
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      {
        std::lock_guard lock(m);
        threads.insert(std::this_thread::get_id());
      }
      --running;
      ++done;
      if (done == 3) throw std::runtime_error("a failing job does not stop the pool");
    }), VE_OK);
  }
  EXPECT_TRUE(pool->WaitUntilIdle(10000));
  EXPECT_EQ(done, 40);
  EXPECT_GT(threads.size(), 1u);
  EXPECT_LE(maxRunning, 4);  // the maximum number of workers
  EXPECT_LE(pool->GetWorkerCount(), 4);

  pool->Stop();
  EXPECT_EQ(pool->GetWorkerCount(), 0);
  EXPECT_EQ(pool->Submit([] {}), VE_WORKER_POOL_STOPPED);
}

TEST(VWorkerPool, LimitsWaitingJobsAndIdleWorkers) {
  StErrorContextInstaller ctx(false);
  // One worker at most, two jobs may wait, idle workers end after 0 s.
  VRefPtr<VWorkerPool> pool = AdoptRef(new VWorkerPool(0, 0, 0, 0, 1, 2));
  std::atomic<bool> release{false};
  std::atomic<int> ran{0};
  auto blocker = [&] {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ++ran;
  };
  ASSERT_EQ(pool->Submit(blocker), VE_OK);
  while (pool->GetIdleWorkerCount() != 0) std::this_thread::yield();  // the job is running
  EXPECT_EQ(pool->Submit(blocker), VE_OK);
  EXPECT_EQ(pool->Submit(blocker), VE_OK);
  EXPECT_EQ(pool->Submit(blocker), VE_WORKER_POOL_FULL);
  release = true;
  EXPECT_TRUE(pool->WaitUntilIdle(10000));
  EXPECT_EQ(ran, 3);
  // With no minimum and no idle workers kept, the worker ends by itself.
  for (int i = 0; i < 1000 && pool->GetWorkerCount() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(pool->GetWorkerCount(), 0);

  // Minimum workers are started at once and stay; Stop(false) drops what waits.
  VRefPtr<VWorkerPool> kept = AdoptRef(new VWorkerPool(2, 0, 0, 0, 2, 0));
  EXPECT_EQ(kept->GetWorkerCount(), 2);
  release = false;
  ran = 0;
  for (int i = 0; i < 5; ++i) ASSERT_EQ(kept->Submit(blocker), VE_OK);
  while (kept->GetIdleWorkerCount() != 0) std::this_thread::yield();
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    release = true;
  });
  kept->Stop(false);
  releaser.join();
  EXPECT_EQ(ran, 2);  // the two running jobs ended; the three waiting ones were dropped
  EXPECT_EQ(kept->GetWorkerCount(), 0);
}
