#include "platform/bedrock/tasks/VSyncEvent.h"

#include <algorithm>
#include <chrono>

#include "platform/bedrock/tasks/VTaskMgr.h"

namespace vkit {

bool VSyncEvent::Lock(sLONG timeoutMs) {
  if (IsSet()) return true;
  VTaskMgr* mgr = VTaskMgr::Get();
  sLONG8 deadline = timeoutMs < 0 ? -1 : mgr->GetMilliseconds() + timeoutMs;
  if (mgr->IsMainThread()) {
    fMainWaiters.fetch_add(1);
    while (!IsSet()) {
      sLONG8 now = mgr->GetMilliseconds();
      if (deadline >= 0 && now >= deadline) break;
      mgr->WaitFlag(&fSet, 0, deadline < 0 ? -1 : sLONG(deadline - now));
    }
    fMainWaiters.fetch_sub(1);
    return IsSet();
  }
  std::unique_lock lock(fMutex);
  while (!IsSet()) {
    sLONG8 now = mgr->GetMilliseconds();
    if (deadline >= 0 && now >= deadline) return false;
    // Real-time steps of at most 100 ms keep waits timed by a replaced clock moving.
    fCond.wait_for(lock, std::chrono::milliseconds(deadline < 0 ? 100 : std::min<sLONG8>(deadline - now, 100)));
  }
  return true;
}

void VSyncEvent::Unlock() {
  {
    std::lock_guard lock(fMutex);
    std::atomic_ref<sLONG>(fSet).store(1);
  }
  fCond.notify_all();
  VTaskMgr* mgr = VTaskMgr::Get();
  if (fMainWaiters.load() > 0 && !mgr->IsMainThread()) mgr->_WakeMainThread();
}

void VSyncEvent::ResetEvent() {
  std::lock_guard lock(fMutex);
  std::atomic_ref<sLONG>(fSet).store(0);
}

}  // namespace vkit
