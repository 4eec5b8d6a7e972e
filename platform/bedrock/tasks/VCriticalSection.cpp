#include "platform/bedrock/tasks/VCriticalSection.h"

#include "platform/bedrock/tasks/VTaskMgr.h"

namespace vkit {

bool VCriticalSection::_TryAcquire(VTask* owner) {
  VTask* expected = nullptr;
  if (!fOwner.compare_exchange_strong(expected, owner, std::memory_order_acquire)) return false;
  fCount = 1;
  return true;
}

bool VCriticalSection::TryToLock() {
  VTask* self = VTask::GetCurrent();
  if (fOwner.load(std::memory_order_relaxed) == self) {
    ++fCount;
    return true;
  }
  return _TryAcquire(self);
}

bool VCriticalSection::Lock() {
  VTask* self = VTask::GetCurrent();
  if (fOwner.load(std::memory_order_relaxed) == self) {
    ++fCount;
    return true;
  }
  if (_TryAcquire(self)) return true;
  if (self->RunsOnMainThread()) {
    // Wait through the fiber scheduler: the owner may be another fiber of this thread.
    VTaskMgr* mgr = VTaskMgr::Get();
    fMainWaiters.fetch_add(1);
    for (;;) {
      sLONG releases = std::atomic_ref<sLONG>(fReleases).load();
      if (_TryAcquire(self)) break;
      mgr->WaitFlag(&fReleases, releases);
    }
    fMainWaiters.fetch_sub(1);
    return true;
  }
  std::unique_lock lock(fMutex);
  fThreadWaiters.fetch_add(1);
  fCond.wait(lock, [&] { return _TryAcquire(self); });
  fThreadWaiters.fetch_sub(1);
  return true;
}

bool VCriticalSection::Unlock() {
  if (fOwner.load(std::memory_order_relaxed) != VTask::GetCurrent() || fCount <= 0) return false;
  if (--fCount > 0) return true;
  fOwner.store(nullptr, std::memory_order_seq_cst);
  std::atomic_ref<sLONG>(fReleases).fetch_add(1);
  if (fThreadWaiters.load() > 0) {
    { std::lock_guard lock(fMutex); }
    fCond.notify_one();
  }
  if (fMainWaiters.load() > 0 && !VTaskMgr::Get()->IsMainThread()) VTaskMgr::Get()->_WakeMainThread();
  return true;
}

sLONG VCriticalSection::GetUseCount() const {
  return fOwner.load(std::memory_order_relaxed) == VTask::GetCurrent() ? fCount : 0;
}

}  // namespace vkit
