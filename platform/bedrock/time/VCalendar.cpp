#include "platform/bedrock/time/VCalendar.h"

#include <ctime>

namespace vkit {
namespace calendar {

sLONG LocalOffsetAt(sLONG8 unixSeconds) {
  time_t t = time_t(unixSeconds);
  struct tm local{};
  if (localtime_r(&t, &local) == nullptr) return 0;
  return sLONG(local.tm_gmtoff);
}

sLONG8 UnixSecondsFromLocal(sLONG8 localSeconds) {
  // The offsets a day before and after bracket any single change near this time.
  const sLONG before = LocalOffsetAt(localSeconds - 86400);
  const sLONG after = LocalOffsetAt(localSeconds + 86400);
  const sLONG8 withBefore = localSeconds - before;
  const sLONG8 withAfter = localSeconds - after;
  const bool beforeFits = LocalOffsetAt(withBefore) == before;
  const bool afterFits = LocalOffsetAt(withAfter) == after;
  if (beforeFits && afterFits) return withBefore < withAfter ? withBefore : withAfter;
  if (afterFits) return withAfter;
  if (beforeFits) return withBefore;
  // A gap: keep the offset of before the change.
  return withBefore;
}

}  // namespace calendar
}  // namespace vkit
