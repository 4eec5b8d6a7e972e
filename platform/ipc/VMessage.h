// A message: work that runs on a target task (DoExecute), posted to its queue, possibly
// delayed, possibly waited for. Reference counted; the queue holds a reference while the
// message waits in it.
#pragma once

#include <atomic>
#include <mutex>

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/tasks/VMessageQueueItem.h"
#include "platform/bedrock/tasks/VTask.h"

namespace vkit {

class VMessage : public VMessageQueueItem {
 public:
  enum EState : sLONG {
    eIdle = 0,
    ePosted = 1,
    eExecuting = 2,
    eExecuted = 3,
    eDiscarded = 4,  // the target died before running it
    eCancelled = 5,  // the waiter gave up (time-out, or it was killed) before it ran
  };

  VMessage() = default;

  // Runs the message at once on the calling task.
  void Execute();
  // Queues the message for the target: urgent messages go before the others that are ready;
  // delayMs > 0 holds it back that long. Fails (error thrown) when the target is dead or the
  // message is already waiting in a queue.
  VError PostTo(VTask* target, bool urgent = false, sLONG delayMs = 0);
  // Runs at once when the target is the calling task, else posts.
  VError SendOrPostTo(VTask* target);
  // Posts and waits for the message to run, at most timeoutMs (< 0: without limit). The
  // caller's own messages wait meanwhile. Errors: VE_TASK_DEAD when the target dies first,
  // VE_TASK_TIMEOUT, VE_TASK_DYING when the caller is killed. A message that has begun to run
  // is always waited for to the end, since it may use what the caller gave it; one that has
  // not is cancelled and never runs.
  VError PostToAndWait(VTask* target, sLONG timeoutMs = -1);
  // The same, executing the caller's own messages while it waits, so that two tasks asking
  // each other something at the same time do not deadlock.
  VError PostToAndWaitExecutingMessages(VTask* target, sLONG timeoutMs = -1);

  EState GetState() const { return EState(fState.load(std::memory_order_acquire)); }
  bool IsExecuted() const { return GetState() == eExecuted; }

 protected:
  // The work, on the target task.
  virtual void DoExecute() = 0;

 private:
  void ExecuteFromQueue(VTask* task) override;
  void DiscardFromQueue() override;
  VError _Post(VTask* target, bool urgent, sLONG delayMs, VTask* waiter);
  VError _PostAndWait(VTask* target, sLONG timeoutMs, bool executeOwnMessages);
  void _WakeWaiter();

  std::atomic<sLONG> fState{eIdle};
  std::mutex fWaiterMutex;
  VRefPtr<VTask> fWaiter;  // the task waiting for the message, poked when it ends
};

}  // namespace vkit
