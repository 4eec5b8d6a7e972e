// Figures about the machine and this process, read from /proc, sysconf and the C library.
// Sizes are bytes, times milliseconds; a figure that cannot be read is 0 (or empty text).
#pragma once

#include "platform/bedrock/kernel/VTypes.h"
#include "platform/bedrock/text/VString.h"

namespace vkit {

class VSystemInfo {
 public:
  static sLONG GetNumberOfProcessors();
  static sLONG8 GetPhysicalMemSize();
  // Memory available to start new work without swapping (MemAvailable).
  static sLONG8 GetFreeMemSize();
  // CPU time this process has used, in user and in system mode.
  static void GetProcessTimes(sLONG8& outUserMs, sLONG8& outSystemMs);
  static sLONG8 GetUptimeMs();
  static void GetHostName(VString& outName);
  static void GetLoginUserName(VString& outName);
  // "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64": the distribution's name when it
  // says it, then the kernel's.
  static void GetOSVersionString(VString& outText);
};

}  // namespace vkit
