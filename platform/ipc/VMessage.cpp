#include "platform/ipc/VMessage.h"

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/tasks/VTaskErrors.h"
#include "platform/bedrock/tasks/VTaskMgr.h"

namespace vkit {

void VMessage::Execute() {
  fState.store(eExecuting, std::memory_order_release);
  DoExecute();
  fState.store(eExecuted, std::memory_order_release);
}

VError VMessage::PostTo(VTask* target, bool urgent, sLONG delayMs) { return _Post(target, urgent, delayMs, nullptr); }

VError VMessage::SendOrPostTo(VTask* target) {
  if (target && target == VTask::GetCurrent()) {
    Execute();
    return VE_OK;
  }
  return PostTo(target);
}

VError VMessage::_Post(VTask* target, bool urgent, sLONG delayMs, VTask* waiter) {
  if (!target) return ThrowError(VE_INVALID_PARAMETER);
  sLONG state = fState.load();
  // Not twice in flight: its state would no longer tell one delivery from the other.
  if (state == ePosted || state == eExecuting || !fState.compare_exchange_strong(state, ePosted))
    return ThrowError(VE_INVALID_PARAMETER);
  {
    std::lock_guard lock(fWaiterMutex);
    fWaiter.Set(waiter);
  }
  VError err = target->PostMessage(this, urgent, delayMs);
  if (err != VE_OK) {
    fState.store(eDiscarded);
    return ThrowError(err);
  }
  return VE_OK;
}

void VMessage::ExecuteFromQueue(VTask*) {
  sLONG expected = ePosted;
  if (!fState.compare_exchange_strong(expected, eExecuting)) return;  // cancelled meanwhile
  DoExecute();
  fState.store(eExecuted, std::memory_order_release);
  _WakeWaiter();
}

void VMessage::DiscardFromQueue() {
  sLONG expected = ePosted;
  if (fState.compare_exchange_strong(expected, eDiscarded)) _WakeWaiter();
}

void VMessage::_WakeWaiter() {
  VRefPtr<VTask> waiter;
  {
    std::lock_guard lock(fWaiterMutex);
    waiter = fWaiter;
  }
  if (waiter) waiter->GetMessageQueue()->Poke();
}

VError VMessage::PostToAndWait(VTask* target, sLONG timeoutMs) { return _PostAndWait(target, timeoutMs, false); }

VError VMessage::PostToAndWaitExecutingMessages(VTask* target, sLONG timeoutMs) {
  return _PostAndWait(target, timeoutMs, true);
}

VError VMessage::_PostAndWait(VTask* target, sLONG timeoutMs, bool executeOwnMessages) {
  VTask* self = VTask::GetCurrent();
  if (target && target == self) {
    // Waiting for ourselves would never end: run it here.
    Execute();
    return VE_OK;
  }
  if (VError err = _Post(target, false, 0, self); err != VE_OK) return err;
  VTaskMgr* mgr = VTaskMgr::Get();
  sLONG8 deadline = timeoutMs < 0 ? -1 : mgr->GetMilliseconds() + timeoutMs;
  VMessageQueue* queue = self->GetMessageQueue();
  bool mustFinish = false;  // it began to run before we could cancel it
  for (;;) {
    sLONG stamp = queue->GetStamp();
    sLONG state = fState.load(std::memory_order_acquire);
    if (state == eExecuted) return VE_OK;
    if (state == eDiscarded) return ThrowError(VE_TASK_DEAD);
    sLONG8 now = mgr->GetMilliseconds();
    bool expired = deadline >= 0 && now >= deadline;
    if (!mustFinish && (expired || self->IsDying())) {
      sLONG posted = ePosted;
      if (fState.compare_exchange_strong(posted, eCancelled)) return ThrowError(expired ? VE_TASK_TIMEOUT : VE_TASK_DYING);
      mustFinish = true;
      deadline = -1;
      continue;
    }
    if (executeOwnMessages && self->ExecuteMessages(false) > 0) continue;
    self->WaitForMessageQueueChange(stamp, deadline < 0 ? -1 : sLONG(deadline - now));
  }
}

}  // namespace vkit
