// The toolbox's own fiber scheduler, used while the application has installed none: a round
// robin over the main task and the started fibers, in the order they started. A task waiting
// on a flag is skipped until the flag changes or its time-out passes; when nothing can run
// the main thread sleeps on the run loop's wake-up descriptor.
#pragma once

#include <atomic>

#include "platform/bedrock/tasks/IFiberScheduler.h"

namespace vkit {

class VDefaultFiberScheduler : public IFiberScheduler {
 public:
  void Yield() override { YieldNow(); }
  void YieldNow() override;
  void WaitFlag(sLONG* flag, sLONG value) override { WaitFlagWithTimeout(flag, value, -1); }
  void WaitFlagWithTimeout(sLONG* flag, sLONG value, sLONG timeoutMs) override;
  void SetSystemEventPolling(bool on) override { fPollingOff.fetch_add(on ? -1 : 1); }
  void PollAndExecuteUpdateEvent() override {}
  void SetDirectUpdate(bool) override {}
  void WakeUpSystemEventPolling() override;
  void SetSystemCallCFRunloop(bool) override {}
  bool ExecuteInProcess0() override;
  void SetDirectUpdateAllowedEvenIfWaitingForFlag(bool) override {}

  sLONG GetPollingOffCount() const { return fPollingOff.load(); }

 private:
  std::atomic<sLONG> fPollingOff{0};
};

}  // namespace vkit
