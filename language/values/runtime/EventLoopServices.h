// Services around the application's event loop, on the toolbox run loop: fetching and
// dispatching what is due with a time-out, waking a pending fetch from any thread, and
// the activity that keeps the system from throttling the application while it runs (a
// token here: Linux does not throttle applications that way). The names are those the
// scheduler, the task bodies and the application's main run call.
#pragma once

#include "platform/bedrock/kernel/VObject.h"

namespace q7 {

// A scope around platform calls that need an autorelease scope; nothing to hold here.
class CocoaNSAutoReleasePool {
 public:
  CocoaNSAutoReleasePool() = default;
  CocoaNSAutoReleasePool(const CocoaNSAutoReleasePool&) = delete;
  CocoaNSAutoReleasePool& operator=(const CocoaNSAutoReleasePool&) = delete;
};

// Takes what is due on the main task's run loop and dispatches it, waiting at most
// timeoutSeconds (0: no wait; NaN or infinity: until something comes; negative: no
// wait). True when something was dispatched; a pending wake-up ends the wait, is taken
// and answers false.
bool ReceiveNextNSEvent(double timeoutSeconds);
// Makes a pending or the next ReceiveNextNSEvent return. Any thread.
void NSWakeUpEventLoop();

// The activity token, retained for the caller (never none here).
vkit::VRefCountedObject* CreateNSActivityDisablingAppNap();
// Ends the activity and releases it; none is allowed.
void NSReleaseActivity(vkit::VRefCountedObject* activity);

}  // namespace q7
