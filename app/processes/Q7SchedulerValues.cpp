#include "app/processes/Q7SchedulerValues.h"

#include <algorithm>

#include "app/processes/VQ7Scheduler.h"

namespace q7 {

using namespace vkit;

void GetStdSchedulerValues(sLONG preset, sWORD& outBusyInterval, sWORD& outBusyWait, sWORD& outIdleWait) {
  static const sWORD kPresets[3][3] = {{0, 256, 4096}, {0, 0, 2048}, {5, 0, 256}};
  if (preset < 0 || preset > 2) {
    outBusyInterval = outBusyWait = outIdleWait = 0;
    return;
  }
  outBusyInterval = kPresets[preset][0];
  outBusyWait = kPresets[preset][1];
  outIdleWait = kPresets[preset][2];
}

SchedulerValueType GetSchedulerValueType(sWORD busyInterval, sWORD busyWait, sWORD idleWait) {
  for (sLONG preset = 0; preset < 3; ++preset) {
    sWORD i, b, w;
    GetStdSchedulerValues(preset, i, b, w);
    if (i == busyInterval && b == busyWait && w == idleWait) return SchedulerValueType(preset);
  }
  return eSchedulerCustom;
}

void ConvertSettingToSchedulerValues(sLONG stored, sWORD& outBusyInterval, sWORD& outBusyWait, sWORD& outIdleWait,
                                     sWORD currentBusyWait) {
  if (stored >= -3 && stored <= -1) {
    GetStdSchedulerValues(stored + 3, outBusyInterval, outBusyWait, outIdleWait);
    return;
  }
  outBusyInterval = sWORD(std::min(stored & 0x7F, 20));
  outIdleWait = sWORD(std::min((stored >> 8) & 0x7F, 100) * 256);
  outBusyWait = sWORD(std::min((stored >> 16) & 0x7F, 100) * 256);
  if (outIdleWait < outBusyWait) outBusyWait = currentBusyWait;
}

void ConvertSettingToSchedulerValues(sLONG stored, sWORD& outBusyInterval, sWORD& outBusyWait, sWORD& outIdleWait) {
  sWORD interval = 0, busyWait = 0, idleWait = 2048;
  if (VQ7Scheduler* scheduler = VQ7Scheduler::Get()) scheduler->GetSettings(interval, busyWait, idleWait);
  ConvertSettingToSchedulerValues(stored, outBusyInterval, outBusyWait, outIdleWait, busyWait);
}

sLONG ConvertSchedulerValuesToSetting(sWORD busyInterval, sWORD busyWait, sWORD idleWait) {
  SchedulerValueType type = GetSchedulerValueType(busyInterval, busyWait, idleWait);
  if (type != eSchedulerCustom) return sLONG(type) - 3;
  sLONG interval = std::min<sLONG>(busyInterval, 20);
  sLONG busyTicks = std::min<sLONG>((uWORD(busyWait) >> 8) & 0x7F, 100);
  sLONG idleTicks = std::min<sLONG>((uWORD(idleWait) >> 8) & 0x7F, 100);
  // A negative interval, sign-extended, makes the whole value negative.
  sLONG stored = interval | (idleTicks << 8) | (busyTicks << 16);
  return stored < -3 ? -2 : stored;
}

}  // namespace q7
