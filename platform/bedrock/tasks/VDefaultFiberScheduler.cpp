#include "platform/bedrock/tasks/VDefaultFiberScheduler.h"

#include <algorithm>

#include "platform/bedrock/tasks/VRunLoop.h"
#include "platform/bedrock/tasks/VTaskFiber.h"
#include "platform/bedrock/tasks/VTaskMgr.h"

namespace vkit {

namespace {
// Longest sleep of the main thread while every task waits: flags changed by other threads
// without a wake-up are seen at least this often.
constexpr sLONG kIdleStepMs = 10;
}  // namespace

void VDefaultFiberScheduler::YieldNow() {
  VTaskMgr* mgr = VTaskMgr::Get();
  if (VTask* next = mgr->_NextReadyInRing(VTask::GetCurrent())) mgr->YieldToFiber(next);
}

void VDefaultFiberScheduler::WaitFlagWithTimeout(sLONG* flag, sLONG value, sLONG timeoutMs) {
  VTaskMgr* mgr = VTaskMgr::Get();
  VTask* self = VTask::GetCurrent();
  VTaskFiber* fiber = self->fFiber.get();
  if (!fiber) return;  // not a task of the main thread
  sLONG8 deadline = timeoutMs < 0 ? -1 : mgr->GetMilliseconds() + timeoutMs;
  fiber->fWaitFlag = flag;
  fiber->fWaitValue = value;
  fiber->fWaitDeadline = deadline;
  while (std::atomic_ref<sLONG>(*flag).load() == value) {
    sLONG8 now = mgr->GetMilliseconds();
    if (deadline >= 0 && now >= deadline) break;
    if (VTask* next = mgr->_NextReadyInRing(self)) {
      mgr->YieldToFiber(next);
      continue;
    }
    sLONG step = kIdleStepMs;
    if (deadline >= 0) step = sLONG(std::min<sLONG8>(step, deadline - now));
    VRunLoop::WaitForWakeUp(step);
  }
  fiber->fWaitFlag = nullptr;
  fiber->fWaitDeadline = -1;
}

void VDefaultFiberScheduler::WakeUpSystemEventPolling() { VRunLoop::WakeUp(); }

bool VDefaultFiberScheduler::ExecuteInProcess0() { return !VTask::GetCurrent()->IsMain(); }

}  // namespace vkit
