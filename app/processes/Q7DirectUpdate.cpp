#include "app/processes/Q7DirectUpdate.h"

#include "app/processes/IQ7EventPump.h"
#include "app/processes/Q7MainLoop.h"
#include "app/processes/Q7SchedulerGlobals.h"
#include "app/processes/VQ7Scheduler.h"
#include "platform/bedrock/tasks/VTaskMgr.h"
#include "platform/ipc/VMessage.h"

namespace q7 {

using namespace vkit;

void SetDirectUpdate(sLONG number, bool allow) {
  if (number == -1) {
    noDirectUpdate += allow ? -1 : 1;
    return;
  }
  VQ7Scheduler* scheduler = VQ7Scheduler::Get();
  if (processinfo* slot = scheduler ? scheduler->GetProcess(number) : nullptr)
    slot->fDirectUpdateOffCount += allow ? -1 : 1;
}

bool FreeForDirectUpdate(sLONG number, bool checkQueue) {
  VQ7Scheduler* scheduler = VQ7Scheduler::Get();
  processinfo* slot = scheduler ? scheduler->GetProcess(number) : nullptr;
  if (!slot) return false;
  if (slot->fWaitFlag && slot->fDirectUpdateWhileWaiting == 0) return false;
  if (slot->fDirectMessage || noDirectUpdate != 0 || slot->fDirectUpdateOffCount != 0) return false;
  if (checkQueue && (!slot->fEventQueue->IsEmpty() || slot->fDirectMessageBeingPosted)) return false;
  return true;
}

bool IsProcessEncoursUpdateOrGrow(sLONG number) {
  VQ7Scheduler* scheduler = VQ7Scheduler::Get();
  processinfo* slot = scheduler ? scheduler->GetProcess(number) : nullptr;
  return slot && (slot->fDirectMessage || slot->fDirectMessageBeingPosted);
}

void ScheduleProcessesUntilDirectUpdateOrGrowFinished(sLONG number) {
  VQ7Scheduler* scheduler = VQ7Scheduler::Get();
  if (!scheduler) return;
  VTaskMgr* mgr = VTaskMgr::Get();
  mgr->SetSystemEventPolling(false);
  sLONG n = number;
  while (IsProcessEncoursUpdateOrGrow(number)) {
    if (n >= scheduler->CountSlots()) {
      mgr->GetMainTask()->ExecuteMessages(false);
      scheduler->ActivatePendingProcesses();
      if (scheduler->RunsPlatformLoop()) IQ7EventPump::Get()->RunPlatformLoopOnce();
      n = 1;
      continue;
    }
    scheduler->ScheduleOneProcess(n, n == number ? 0 : 1);
    ++n;
  }
  mgr->SetSystemEventPolling(true);
}

bool HandOverDirectMessage(sLONG owner, VMessage* message) {
  VQ7Scheduler* scheduler = VQ7Scheduler::Get();
  processinfo* slot = scheduler ? scheduler->GetProcess(owner) : nullptr;
  if (!slot || owner == 0 || slot->fDirectMessage || !message) return false;
  if (!VTask::GetCurrent()->IsMain()) return false;
  if (!slot->fWaitFlag) {
    message->Retain();
    slot->fDirectMessage = message;
    bool enter = gScheduler_level == 0;
    sLONG where = enter ? scheduler->EnterScheduler() : 0;
    ScheduleProcessesUntilDirectUpdateOrGrowFinished(owner);
    if (enter) scheduler->ExitScheduler(where);
  } else {
    slot->fDirectMessageBeingPosted = message;
    message->PostToAndWaitExecutingMessages(slot->fTask.Get());
    if (processinfo* still = scheduler->GetProcess(owner)) still->fDirectMessageBeingPosted = nullptr;
  }
  return true;
}

void trappourprocess() {
  ProcessTrapped = true;
  if (noDirectUpdate > 0) --noDirectUpdate;
}

void detrappourprocess() {
  ProcessTrapped = false;
  ++noDirectUpdate;
}

}  // namespace q7
