// The scheduler that decides which fiber of the main thread runs next. The toolbox has a
// simple round robin; the application installs its own (VTaskMgr::SetFiberScheduler), and
// toolbox code that must wait or yield on the main thread comes through it.
#pragma once

#include "platform/bedrock/kernel/IRefCountable.h"

namespace vkit {

class IFiberScheduler : public IRefCountable {
 public:
  // Gives the processor to other fibers once the current slice has elapsed.
  virtual void Yield() = 0;
  // Gives the processor to other fibers at once.
  virtual void YieldNow() = 0;
  // Returns once *flag no longer equals value (other fibers run meanwhile). The flag may be
  // changed by any thread; read it atomically.
  virtual void WaitFlag(sLONG* flag, sLONG value) = 0;
  // The same, returning at the latest after timeoutMs milliseconds.
  virtual void WaitFlagWithTimeout(sLONG* flag, sLONG value, sLONG timeoutMs) = 0;
  // Turns system event polling off (false) or back on (true), counted.
  virtual void SetSystemEventPolling(bool on) = 0;
  // Polls and executes a pending window update of the calling fiber.
  virtual void PollAndExecuteUpdateEvent() = 0;
  // Allows (true) or forbids (false) direct window updates of the calling fiber, counted.
  virtual void SetDirectUpdate(bool allow) = 0;
  // Ends the main thread's wait for system events; meant for other threads.
  virtual void WakeUpSystemEventPolling() = 0;
  // A main-loop turn also runs the platform run loop once.
  virtual void SetSystemCallCFRunloop(bool on) = 0;
  // True when the calling task must hand main-thread work to the main task.
  virtual bool ExecuteInProcess0() = 0;
  // Lets the calling fiber take direct updates while it waits on a flag, counted.
  virtual void SetDirectUpdateAllowedEvenIfWaitingForFlag(bool allow) = 0;

 protected:
  ~IFiberScheduler() override = default;
};

}  // namespace vkit
