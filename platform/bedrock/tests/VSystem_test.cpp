#include "platform/bedrock/kernel/VSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace vkit;

TEST(VSystem, ClocksAreMonotonicAndAgree) {
  const uLONG t0 = VSystem::GetCurrentTime(), k0 = VSystem::GetCurrentTicks();
  uLONG lastTime = t0, lastTicks = k0;
  for (int i = 0; i < 1000; ++i) {
    const uLONG t = VSystem::GetCurrentTime(), k = VSystem::GetCurrentTicks();
    EXPECT_LT(uLONG(t - lastTime), 0x80000000u);  // never goes back (modulo wrap)
    EXPECT_LT(uLONG(k - lastTicks), 0x80000000u);
    lastTime = t, lastTicks = k;
  }
  VSystem::Delay(120);
  const uLONG elapsedMs = VSystem::GetCurrentTime() - t0;
  const uLONG elapsedTicks = VSystem::GetCurrentTicks() - k0;
  EXPECT_GE(elapsedMs, 120u);
  EXPECT_LT(elapsedMs, 5000u);
  // 120 ms is 7.2 ticks.
  EXPECT_GE(elapsedTicks, 7u);
  EXPECT_LE(elapsedTicks, elapsedMs * 60 / 1000 + 1);
  const uLONG8 c0 = VSystem::GetProfilingCounter();
  EXPECT_GE(VSystem::GetProfilingCounter(), c0);
  VSystem::Delay(0);
  VSystem::Delay(-5);
}

TEST(VSystem, MemoryAndZoneOffset) {
  EXPECT_GT(VSystem::GetPhysicalMemSize(), sLONG8(64) << 20);
  EXPECT_LE(VSystem::GetPhysicalFreeMemSize(), VSystem::GetPhysicalMemSize());
  const char* old = std::getenv("TZ");
  std::string saved = old ? old : "";
  setenv("TZ", "Asia/Kolkata", 1);  // +05:30 all year, no daylight saving
  tzset();
  EXPECT_EQ(VSystem::GetGMTOffset(true), 19800);
  EXPECT_EQ(VSystem::GetGMTOffset(false), 19800);
  if (old) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}
