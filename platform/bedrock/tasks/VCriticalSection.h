// A recursive lock owned by a task, not a thread: two fibers of the main thread are two
// owners. A task of the main thread that has to wait lets the other fibers run (through the
// fiber scheduler) instead of blocking the thread, so a fiber waiting for a section held by
// another fiber does not deadlock.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/bedrock/kernel/VTypes.h"

namespace vkit {

class VTask;

class VCriticalSection {
 public:
  VCriticalSection() = default;
  VCriticalSection(const VCriticalSection&) = delete;
  VCriticalSection& operator=(const VCriticalSection&) = delete;

  bool Lock();
  bool TryToLock();
  // Releases one level; false when the calling task does not own the section.
  bool Unlock();

  // Levels the calling task holds (0 when another task or none owns it).
  sLONG GetUseCount() const;

 private:
  bool _TryAcquire(VTask* owner);

  std::atomic<VTask*> fOwner{nullptr};
  sLONG fCount = 0;  // written only by the owner
  alignas(4) sLONG fReleases = 0;  // changes at each final unlock; main-thread waiters watch it
  std::atomic<sLONG> fThreadWaiters{0};
  std::atomic<sLONG> fMainWaiters{0};
  std::mutex fMutex;
  std::condition_variable fCond;
};

}  // namespace vkit
