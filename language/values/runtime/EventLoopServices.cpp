#include "language/values/runtime/EventLoopServices.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>

#include "platform/bedrock/tasks/VRunLoop.h"

namespace q7 {

using namespace vkit;

namespace {

// The posted wake-up: taken (and dropped) by the next fetch before anything else, as an
// event posted at the head of the queue would be.
std::atomic<bool> sWakeUpPosted{false};

// Milliseconds to wait: -1 without limit.
sLONG8 _TimeoutMs(double seconds) {
  if (std::isnan(seconds) || seconds == std::numeric_limits<double>::infinity()) return -1;
  if (seconds <= 0) return 0;
  double ms = std::ceil(seconds * 1000.0);
  return ms >= double(std::numeric_limits<sLONG>::max()) ? -1 : sLONG8(ms);
}

class VAppActivity : public VRefCountedObject {};

}  // namespace

bool ReceiveNextNSEvent(double timeoutSeconds) {
  [[maybe_unused]] CocoaNSAutoReleasePool pool;
  using Clock = std::chrono::steady_clock;
  const sLONG8 timeout = _TimeoutMs(timeoutSeconds);
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout < 0 ? 0 : timeout);
  for (;;) {
    if (sWakeUpPosted.exchange(false)) return false;
    if (VRunLoop::RunLoopOnce(0)) return true;
    sLONG wait = 100;  // in steps, so that messages coming due are seen
    if (timeout >= 0) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      if (left < wait) wait = sLONG(left);
    }
    VRunLoop::WaitForWakeUp(wait);
  }
}

void NSWakeUpEventLoop() {
  sWakeUpPosted.store(true);
  VRunLoop::WakeUp();
}

VRefCountedObject* CreateNSActivityDisablingAppNap() { return new VAppActivity; }

void NSReleaseActivity(VRefCountedObject* activity) {
  if (activity) activity->Release();
}

}  // namespace q7
