// A named semaphore: held by one process (its owner) while it is in a list; tasks that want
// it wait until it is signaled (cleared or aborted), then try again.
#pragma once

#include <vector>

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/tasks/VCriticalSection.h"
#include "platform/bedrock/tasks/VTask.h"

namespace q7 {

class VQ7Semaphore : public vkit::VRefCountedObject {
 public:
  explicit VQ7Semaphore(vkit::sLONG owner) : fOwner(owner) {}

  vkit::sLONG GetOwner() const { return fOwner; }
  // Waits until signaled or the time-out ends; true when the caller should try again,
  // false on time-out or when the calling task is dying.
  bool WaitSignaled(vkit::sLONG timeoutMs);
  // Marks the semaphore signaled and wakes every waiting task.
  void Signal();
  // Makes a used semaphore new for another owner; only while nothing else holds it.
  void Recycle(vkit::sLONG owner);

 private:
  std::vector<vkit::VRefPtr<vkit::VTask>> fWaitingTasks;  // empty entries stay until Signal
  vkit::VCriticalSection fLock;
  bool fSignaled = false;
  vkit::sLONG fOwner;
};

}  // namespace q7
