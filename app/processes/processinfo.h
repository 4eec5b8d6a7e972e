// The scheduler's slot of one cooperative process: how it waits (on a flag, with or without
// a time-out, or for events), its suspension, its event queue, the direct message it must
// execute when it next runs, and its legacy globals while it is switched out. Only the main
// thread reads and writes a slot.
#pragma once

#include <memory>

#include "app/processes/SProcessGlobals.h"
#include "app/processes/VQ7EventQueue.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/tasks/VTask.h"

namespace vkit {
class VMessage;
}

namespace q7 {

class processinfo : public vkit::VObject {
 public:
  processinfo(vkit::sLONG number, vkit::VTask* task, vkit::sLONG timeSlice, vkit::sWORD resFile);
  ~processinfo() override;

  // The direct-message field holds this while its message executes.
  static vkit::VMessage* ExecutingMark() { return reinterpret_cast<vkit::VMessage*>(~uintptr_t(0)); }

  bool IsWaitingOnFlag() const { return fWaitFlag != nullptr; }
  bool FlagChanged() const;

  vkit::sLONG fProcessNumber;
  bool fWaitingForEvents = false;
  vkit::sLONG fSuspendCount = 0;
  double fSleepTicks = 0;       // 0: no timed wait
  vkit::sLONG8 fWakeTime = 0;   // clock milliseconds
  vkit::sLONG fQueueStamp = 0;
  vkit::sLONG* fWaitFlag = nullptr;
  vkit::sLONG fWaitValue = 0;
  vkit::VRefPtr<vkit::VTask> fTask;
  vkit::sLONG fTimeSlice;
  vkit::sLONG fDirectUpdateOffCount = 0;
  vkit::sLONG fMinFreeStack = -1;
  vkit::sLONG fPollingOffCount = 0;
  vkit::sLONG fFrontChangesSeen = 0;
  vkit::VMessage* fDirectMessage = nullptr;  // retained
  vkit::VMessage* fDirectMessageBeingPosted = nullptr;
  vkit::sLONG fDirectUpdateWhileWaiting = 0;
  std::unique_ptr<VQ7EventQueue> fEventQueue;
  vkit::VRefPtr<VQ7Event> fCurrentEvent;
  bool fLastWasUpdate = false;
  SProcessGlobals fSavedGlobals;
};

}  // namespace q7
