// The main thread's run loop: an eventfd that becomes readable whenever the main thread
// should look again (a message for the main task or a fiber, a task that died, a lock
// released for a fiber), and one turn that executes the main task's due messages.
#pragma once

#include "platform/bedrock/kernel/VTypes.h"

namespace vkit {

class VRunLoop {
 public:
  // Readable while a wake-up is pending; an outer event loop may watch it.
  static int GetWakeUpDescriptor();
  // Wakes the main thread's wait; any thread, async-signal-safe.
  static void WakeUp();
  // One turn on the main task: waits at most timeoutMs (0: no wait, < 0: without limit) for
  // messages that are ready or come due, and executes those ready. True when one ran. Waits
  // are timed by the task manager's clock. Does nothing off the main task.
  static bool RunLoopOnce(sLONG timeoutMs);
  // Blocks the thread until a wake-up or timeoutMs real milliseconds (< 0: without limit),
  // and clears the pending wake-up.
  static void WaitForWakeUp(sLONG timeoutMs);
};

}  // namespace vkit
