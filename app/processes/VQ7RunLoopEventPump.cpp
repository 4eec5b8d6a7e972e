#include "app/processes/VQ7RunLoopEventPump.h"

#include <algorithm>

#include "platform/bedrock/tasks/VRunLoop.h"

namespace q7 {

bool VQ7RunLoopEventPump::ReceiveNextEvent(double seconds) {
  vkit::sLONG ms = vkit::sLONG(std::clamp(seconds * 1000.0, 0.0, 3600000.0));
  if (ms > 0) vkit::VRunLoop::WaitForWakeUp(ms);
  return false;
}

void VQ7RunLoopEventPump::PostWakeUpEvent() { vkit::VRunLoop::WakeUp(); }

}  // namespace q7
