#include "app/processes/VQ7ProcessGlobals.h"

#include <gtest/gtest.h>

#include <thread>

TEST(VQ7ProcessGlobals, MainTaskIsProcessZeroOtherThreadsNone) {
  EXPECT_TRUE(q7::IsMainTask());
  EXPECT_EQ(q7::GetCurrentThreadProcessNumber(), 0);
  int other = 99, running = 99;
  std::thread([&] {
    other = q7::GetCurrentThreadProcessNumber();
    q7::SetCurrentThreadProcessNumber(5);
    running = q7::GetCurrentThreadProcessNumber();
  }).join();
  EXPECT_EQ(other, q7::kNoProcess);
  EXPECT_EQ(running, 5);
  EXPECT_EQ(q7::GetCurrentThreadProcessNumber(), 0);
}
