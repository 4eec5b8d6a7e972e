// A task's incoming messages: ready ones in arrival order (urgent ones first), delayed ones
// by due time. Every post, poke or signal changes the stamp, which is what waiting tasks and
// fiber schedulers watch.
#pragma once

#include <deque>
#include <map>
#include <mutex>

#include "platform/bedrock/errors/VError.h"
#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/tasks/VMessageQueueItem.h"

namespace vkit {

class VTask;

class VMessageQueue : public VRefCountedObject {
 public:
  explicit VMessageQueue(VTask* owner) : fOwner(owner) {}
  ~VMessageQueue() override;

  // Queues the item (retained); delayMs > 0 makes it ready that many milliseconds from now.
  // Fails with VE_TASK_DEAD once the queue is closed.
  VError Post(VMessageQueueItem* item, bool urgent, sLONG delayMs);
  // Wakes the owner's waits; a WaitAndExecuteMessages in progress ends.
  void SetEvent();
  // Wakes the owner's waits so that they look again, without ending them.
  void Poke();

  // Changes at every post, poke and signal (wraps around).
  sLONG GetStamp() const;
  sLONG* GetStampAddress() { return &fStamp; }
  sLONG GetSignalCount() const;

  bool HasReadyMessage(sLONG8 now);
  // Due time of the earliest delayed message, -1 when none.
  sLONG8 GetNextDueTime();
  size_t CountReadyMessages(sLONG8 now);
  // Takes the next ready message; the caller releases it. nullptr when none.
  VMessageQueueItem* RetainNextReadyMessage(sLONG8 now);

  // Refuses further posts and discards what is queued (each item is told).
  void Close();
  bool IsClosed() const;

 private:
  void _MoveDueMessages(sLONG8 now);
  void _Wake(bool signal);

  mutable std::mutex fMutex;
  VTask* fOwner;  // cleared by Close; the task closes its queue before it goes away
  std::deque<VMessageQueueItem*> fReady;
  std::multimap<sLONG8, VMessageQueueItem*> fDelayed;
  alignas(4) sLONG fStamp = 0;
  alignas(4) sLONG fSignals = 0;
  bool fClosed = false;
};

}  // namespace vkit
