#include "app/processes/Q7MainLoop.h"

#include <sched.h>

#include "app/processes/IQ7EventPump.h"
#include "app/processes/Q7DirectUpdate.h"
#include "app/processes/Q7ProcessQueries.h"
#include "app/processes/VQ7ProcessGlobals.h"
#include "app/processes/VQ7Scheduler.h"
#include "platform/bedrock/tasks/VTaskMgr.h"

namespace q7 {

using namespace vkit;

namespace {
// The fiber scheduler that was installed before ours, put back at the end.
IFiberScheduler* sPreviousScheduler = nullptr;
}  // namespace

bool scanprocess_pullEvent(double waitTicks) {
  VQ7Scheduler* scheduler = VQ7Scheduler::Get();
  if (!scheduler) return false;
  scheduler->ExitScheduler(eSchedulerWaitingForSystem);
  scheduler->NoteEventPull();
  bool received = IQ7EventPump::Get()->ReceiveNextEvent(waitTicks / 60.0);
  scheduler->EnterScheduler();
  return received;
}

void scanprocess(bool pullEvents, bool runLoop) {
  VQ7Scheduler* scheduler = VQ7Scheduler::Get();
  if (!scheduler) return;
  auto mayPull = [scheduler] {
    return !scheduler->IsPollingPaused() && scheduler->GetPollingOffCount() == 0 && scheduler->GetEventWaiters() > 0;
  };
  bool firstPullEmpty = false;
  double wait = 0;
  if (pullEvents && mayPull() && scheduler->NeedsToPullEvent(1, wait)) {
    bool received = scanprocess_pullEvent(wait);
    firstPullEmpty = !received;
    while (received && mayPull()) received = scanprocess_pullEvent(0);
  }
  bool asleep = scheduler->IsSystemAsleep();
  if (runLoop || asleep) {
    if (scheduler->RunsPlatformLoop() || asleep) {
      scheduler->ExitScheduler(eSchedulerWaitingForSystem);
      IQ7EventPump::Get()->RunPlatformLoopOnce();
      scheduler->EnterScheduler();
    }
    VTask* current = VTask::GetCurrent();
    if (current->IsMain()) current->ExecuteMessages(firstPullEmpty);
  }
  sched_yield();
  for (sLONG n = 1; n < scheduler->CountSlots(); ++n) scheduler->ScheduleOneProcess(n, 0);
  scheduler->ActivatePendingProcesses();
}

void ScheduleProcessesWithoutEventPolling() {
  VQ7Scheduler* scheduler = VQ7Scheduler::Get();
  if (!scheduler) return;
  VTaskMgr::Get()->SetSystemEventPolling(false);
  for (sLONG n = 1; n < scheduler->CountSlots(); ++n) scheduler->ScheduleOneProcess(n, 1);
  VTaskMgr::Get()->SetSystemEventPolling(true);
}

void SetSystemEventPolling(bool on) {
  if (VQ7Scheduler* scheduler = VQ7Scheduler::Get()) scheduler->SetSystemEventPolling(on);
}

void initprocesses() {
  VQ7Scheduler* scheduler = VQ7Scheduler::CreateInstance();
  countDialPendantQuit = 0;
  frontProcess = -1;
  for (int i = 0; i < 6; ++i) {
    gSchedulerTime[i] = 0;
    gSchedulerCalls[i] = 0;
  }
  gScheduler_level = 1;
  NoteMainThreadClock();
  priorityevent = -1;
  theprocessid = 0;
  trappourprocess();
  VTaskMgr* mgr = VTaskMgr::Get();
  if (!sPreviousScheduler) sPreviousScheduler = mgr->RetainFiberScheduler();
  mgr->SetFiberScheduler(scheduler);
}

void deinitprocesses() {
  if (VQ7Scheduler::Get()) {
    detrappourprocess();
    VTaskMgr::Get()->SetFiberScheduler(sPreviousScheduler);
    ReleaseRefCountable(&sPreviousScheduler);
  }
  countDialPendantQuit = 0;
  frontProcess = -1;
  gScheduler_level = 0;
  VQ7Scheduler::ForgetInstance();
}

}  // namespace q7
