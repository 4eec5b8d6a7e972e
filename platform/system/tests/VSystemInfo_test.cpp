#include <gtest/gtest.h>

#include "platform/system/VSystemInfo.h"

using namespace vkit;

TEST(VSystemInfo, FiguresArePlausible) {
  EXPECT_GE(VSystemInfo::GetNumberOfProcessors(), 1);
  sLONG8 physical = VSystemInfo::GetPhysicalMemSize(), free = VSystemInfo::GetFreeMemSize();
  EXPECT_GT(physical, sLONG8(64) << 20);
  EXPECT_GT(free, 0);
  EXPECT_LE(free, physical);
  EXPECT_GT(VSystemInfo::GetUptimeMs(), 0);

  volatile double sink = 0;  // burn some CPU so that the user time moves
  for (int i = 0; i < 20000000; ++i) sink = sink + i * 0.5;
  sLONG8 user = -1, system = -1;
  VSystemInfo::GetProcessTimes(user, system);
  EXPECT_GT(user + system, 0);
  EXPECT_GE(system, 0);

  VString host, login, os;
  VSystemInfo::GetHostName(host);
  VSystemInfo::GetLoginUserName(login);
  VSystemInfo::GetOSVersionString(os);
  EXPECT_FALSE(host.IsEmpty());
  EXPECT_FALSE(login.IsEmpty());
  EXPECT_NE(os.FindRaw(VString("Linux")), 0) << os.ToUTF8();
}
