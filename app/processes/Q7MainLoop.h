// The main-loop turn and the start and end of the process system.
#pragma once

#include "platform/bedrock/kernel/VTypes.h"

namespace q7 {

// One main-loop turn: pull system events when some process waits for them and the timing
// rules allow it, run the platform loop and the main task's messages, give every
// cooperative process a turn, then activate processes created from other threads.
void scanprocess(bool pullEvents, bool runLoop);
// Takes and dispatches one platform event, waiting at most waitTicks; true when one came.
bool scanprocess_pullEvent(double waitTicks);
// Every process gets one turn without system event polling.
void ScheduleProcessesWithoutEventPolling();
// Turns system event polling off (false) or back on (true), counted.
void SetSystemEventPolling(bool on);

// Creates the scheduler and installs it as the toolbox's fiber scheduler; the reverse.
void initprocesses();
void deinitprocesses();

}  // namespace q7
