// The three timing values of the main loop (busy pull interval in ticks, busy and idle pull
// waits in 1/256 tick) and their stored form: a preset (-3, -2, -1) or a packed custom value
// (bits 0-6 busy interval, 8-14 idle wait in ticks, 16-22 busy wait in ticks).
#pragma once

#include "platform/bedrock/kernel/VTypes.h"

namespace q7 {

enum SchedulerValueType : vkit::sLONG { eSchedulerPreset0 = 0, eSchedulerPreset1 = 1, eSchedulerPreset2 = 2, eSchedulerCustom = 3 };

// The values of presets 0 to 2; any other preset gives zeros.
void GetStdSchedulerValues(vkit::sLONG preset, vkit::sWORD& outBusyInterval, vkit::sWORD& outBusyWait,
                           vkit::sWORD& outIdleWait);
// The preset whose values are these, else 3.
SchedulerValueType GetSchedulerValueType(vkit::sWORD busyInterval, vkit::sWORD busyWait, vkit::sWORD idleWait);
// A stored value to the three values; when the idle wait read is below the busy wait, the
// busy wait becomes currentBusyWait (the scheduler's).
void ConvertSettingToSchedulerValues(vkit::sLONG stored, vkit::sWORD& outBusyInterval, vkit::sWORD& outBusyWait,
                                     vkit::sWORD& outIdleWait, vkit::sWORD currentBusyWait);
// The same with the running scheduler's current busy wait.
void ConvertSettingToSchedulerValues(vkit::sLONG stored, vkit::sWORD& outBusyInterval, vkit::sWORD& outBusyWait,
                                     vkit::sWORD& outIdleWait);
vkit::sLONG ConvertSchedulerValuesToSetting(vkit::sWORD busyInterval, vkit::sWORD busyWait, vkit::sWORD idleWait);

}  // namespace q7
