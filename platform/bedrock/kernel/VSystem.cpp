#include "platform/bedrock/kernel/VSystem.h"

#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace vkit {

namespace {

uLONG8 MonotonicNanoseconds() {
  struct timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return uLONG8(ts.tv_sec) * 1000000000ULL + uLONG8(ts.tv_nsec);
}

}  // namespace

uLONG VSystem::GetCurrentTicks() {
  // 60 ticks a second: ns * 60 / 1e9 without overflow for centuries of uptime.
  const uLONG8 ns = MonotonicNanoseconds();
  return uLONG((ns / 1000000000ULL) * 60 + (ns % 1000000000ULL) * 60 / 1000000000ULL);
}

uLONG VSystem::GetCurrentTime() { return uLONG(MonotonicNanoseconds() / 1000000ULL); }

uLONG8 VSystem::GetProfilingCounter() { return MonotonicNanoseconds(); }

sLONG8 VSystem::GetPhysicalMemSize() {
  const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
  return (pages > 0 && pageSize > 0) ? sLONG8(pages) * pageSize : 0;
}

sLONG8 VSystem::GetPhysicalFreeMemSize() {
  const long pages = sysconf(_SC_AVPHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
  return (pages > 0 && pageSize > 0) ? sLONG8(pages) * pageSize : 0;
}

void VSystem::Delay(sLONG milliseconds) {
  if (milliseconds <= 0) return;
  struct timespec left{milliseconds / 1000, long(milliseconds % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

sLONG VSystem::GetGMTOffset(bool withDST) {
  const time_t now = time(nullptr);
  struct tm local{};
  if (localtime_r(&now, &local) == nullptr) return 0;
  if (withDST || local.tm_isdst <= 0) return sLONG(local.tm_gmtoff);
  // The zone's standard offset (tzset fills 'timezone', seconds west of UTC).
  tzset();
  return sLONG(-timezone);
}

}  // namespace vkit
