#include "app/processes/VQ7Semaphore.h"

#include <algorithm>

#include "app/processes/Q7ProcessConstants.h"
#include "platform/bedrock/tasks/StLocker.h"
#include "platform/bedrock/tasks/VTaskMgr.h"

namespace q7 {

using namespace vkit;

bool VQ7Semaphore::WaitSignaled(sLONG timeoutMs) {
  VRefPtr<VTask> task(VTask::GetCurrent());
  VMessageQueue* queue = task->GetMessageQueue();
  VTaskMgr* mgr = VTaskMgr::Get();
  sLONG before = task->GetUserState();
  if (before == 0) task->SetUserState(kUserState_WaitingForSemaphore);
  {
    StLocker<VCriticalSection> lock(&fLock);
    fWaitingTasks.push_back(task);
  }
  // Waits like VTask::WaitAndExecuteMessages, but the queue stamp is read before the signal
  // flag, so that a Signal between the two is never missed.
  sLONG8 deadline = mgr->GetMilliseconds() + std::max<sLONG>(timeoutMs, 0);
  sLONG signals = queue->GetSignalCount();
  bool timedOut = false;
  for (;;) {
    sLONG stamp = queue->GetStamp();
    {
      StLocker<VCriticalSection> lock(&fLock);
      if (fSignaled) break;
    }
    task->ExecuteMessages(false);
    if (task->IsDying() || queue->GetSignalCount() != signals) break;
    sLONG8 now = mgr->GetMilliseconds();
    if (now >= deadline) {
      timedOut = true;
      break;
    }
    task->WaitForMessageQueueChange(stamp, sLONG(deadline - now));
  }
  {
    StLocker<VCriticalSection> lock(&fLock);
    for (auto& waiting : fWaitingTasks)
      if (waiting.Get() == task.Get()) {
        waiting.Clear();
        break;
      }
  }
  if (before == 0) task->SetUserState(0);
  if (timedOut) return false;
  return !task->IsDying();
}

void VQ7Semaphore::Signal() {
  StLocker<VCriticalSection> lock(&fLock);
  fSignaled = true;
  for (auto& waiting : fWaitingTasks)
    if (waiting) waiting->SetMessageQueueEvent();
  fWaitingTasks.clear();
}

void VQ7Semaphore::Recycle(sLONG owner) {
  // Nobody else holds the semaphore, so the lock never waits; taking it orders this reuse
  // after the Signal another task made before it let go.
  StLocker<VCriticalSection> lock(&fLock);
  fOwner = owner;
  fWaitingTasks.clear();
  fSignaled = false;
}

}  // namespace q7
