// The event pump used while no platform event layer is installed: the main thread has no
// system events to take, so a pull only waits on the run loop's wake-up descriptor (which
// messages for the main thread, ending tasks and WakeUpSystemEventPolling make readable).
#pragma once

#include "app/processes/IQ7EventPump.h"

namespace q7 {

class VQ7RunLoopEventPump : public IQ7EventPump {
 public:
  bool ReceiveNextEvent(double seconds) override;
  void PostWakeUpEvent() override;
  void RunPlatformLoopOnce() override {}
};

}  // namespace q7
