// What a task's message queue holds. BedrockIPC's VMessage is the one implementation.
#pragma once

#include "platform/bedrock/kernel/VObject.h"

namespace vkit {

class VTask;

class VMessageQueueItem : public VRefCountedObject {
 public:
  // Runs the item on the task that owns the queue.
  virtual void ExecuteFromQueue(VTask* task) = 0;
  // The queue was closed (its task died) before the item ran: it never will.
  virtual void DiscardFromQueue() = 0;
};

}  // namespace vkit
