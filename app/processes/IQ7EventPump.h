// The platform's event machinery as the main loop sees it: take the next system event
// (waiting at most a time) and dispatch it, and wake that wait from another thread. Until a
// platform event layer installs itself, there are no system events: a pull waits on the
// main thread's run loop wake-up descriptor for the time given and takes nothing.
#pragma once

#include "platform/bedrock/kernel/VTypes.h"

namespace q7 {

class IQ7EventPump {
 public:
  virtual ~IQ7EventPump() = default;
  // Takes and dispatches the next event, waiting at most seconds; true when one came.
  virtual bool ReceiveNextEvent(double seconds) = 0;
  // Ends a wait in ReceiveNextEvent; any thread.
  virtual void PostWakeUpEvent() = 0;
  // Runs the platform run loop once, without waiting.
  virtual void RunPlatformLoopOnce() = 0;

  // The installed pump (the run-loop one by default).
  static IQ7EventPump* Get();
  static void Set(IQ7EventPump* pump);
};

}  // namespace q7
