#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "language/values/runtime/EventLoopServices.h"

using namespace q7;
using Clock = std::chrono::steady_clock;

TEST(EventLoopServices, FetchWithoutWaitAndWakeUps) {
  auto start = Clock::now();
  EXPECT_FALSE(ReceiveNextNSEvent(0));
  EXPECT_FALSE(ReceiveNextNSEvent(-3));
  NSWakeUpEventLoop();
  EXPECT_FALSE(ReceiveNextNSEvent(NAN));  // takes the wake-up, does not wait
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));

  // A wake-up from another thread ends a long wait.
  std::thread waker([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    NSWakeUpEventLoop();
  });
  start = Clock::now();
  EXPECT_FALSE(ReceiveNextNSEvent(30.0));
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
  waker.join();

  start = Clock::now();
  EXPECT_FALSE(ReceiveNextNSEvent(0.05));  // the time-out passes
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(45));
}

TEST(EventLoopServices, ActivityToken) {
  vkit::VRefCountedObject* activity = CreateNSActivityDisablingAppNap();
  ASSERT_NE(activity, nullptr);
  NSReleaseActivity(activity);
  NSReleaseActivity(nullptr);
}
