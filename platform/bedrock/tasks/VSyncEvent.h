// An event tasks wait for: Lock (or Wait) returns once the event is unlocked (set), and
// stays open until ResetEvent. A new event is locked. A task of the main thread waiting for
// it lets the other fibers run.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/bedrock/kernel/VTypes.h"

namespace vkit {

class VSyncEvent {
 public:
  VSyncEvent() = default;
  VSyncEvent(const VSyncEvent&) = delete;
  VSyncEvent& operator=(const VSyncEvent&) = delete;

  // Waits until the event is set, at most timeoutMs (< 0: without limit); false on time-out.
  bool Lock(sLONG timeoutMs = -1);
  bool Wait(sLONG timeoutMs = -1) { return Lock(timeoutMs); }
  // Sets the event: every waiter goes on, and later waits return at once.
  void Unlock();
  // Locks the event again.
  void ResetEvent();
  bool IsSet() const { return std::atomic_ref<const sLONG>(fSet).load() != 0; }

 private:
  alignas(4) sLONG fSet = 0;
  std::atomic<sLONG> fMainWaiters{0};
  std::mutex fMutex;
  std::condition_variable fCond;
};

}  // namespace vkit
