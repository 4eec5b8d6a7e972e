#include "app/processes/VQ7Scheduler.h"

#include <algorithm>
#include <chrono>

#include "app/processes/IQ7EventPump.h"
#include "app/processes/IQ7ProcessHooks.h"
#include "app/processes/IQ7WindowServices.h"
#include "app/processes/Q7DirectUpdate.h"
#include "app/processes/Q7EventRouting.h"
#include "app/processes/Q7MainLoop.h"
#include "app/processes/VQ7ProcessGlobals.h"
#include "app/processes/VQ7TaskConcrete.h"
#include "app/processes/VQ7TaskManager.h"
#include "platform/bedrock/tasks/VRunLoop.h"
#include "platform/bedrock/tasks/VTaskMgr.h"
#include "platform/ipc/VMessage.h"

namespace q7 {

using namespace vkit;

std::atomic<VQ7Scheduler*> VQ7Scheduler::sInstance{nullptr};

namespace {

sLONG8 SteadyNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Statistics of the scheduler locations.
sLONG8 sStatPeriodStart = 0;
sLONG8 sStatLastChange = 0;
sLONG8 sStatTime[6] = {};
sLONG sStatCalls[6] = {};

void NoteLocationChange(sLONG leaving) {
  if (!gShowFullCacheStats) return;
  sLONG8 now = SteadyNanoseconds() / 1000;
  if (sStatPeriodStart == 0) sStatPeriodStart = sStatLastChange = now;
  if (leaving >= 0 && leaving < 6) {
    sStatTime[leaving] += now - sStatLastChange;
    ++sStatCalls[leaving];
  }
  sStatLastChange = now;
  if (now - sStatPeriodStart > 3000000) {
    for (int i = 0; i < 6; ++i) {
      gSchedulerTime[i] = sStatTime[i];
      gSchedulerCalls[i] = sStatCalls[i];
      sStatTime[i] = 0;
      sStatCalls[i] = 0;
    }
    sStatPeriodStart = now;
  }
}

}  // namespace

sLONG8 VQ7Scheduler::_Now() { return VTaskMgr::Get()->GetMilliseconds(); }

VQ7Scheduler* VQ7Scheduler::CreateInstance() {
  VQ7Scheduler* scheduler = sInstance.load();
  if (!scheduler) {
    scheduler = new VQ7Scheduler;
    sInstance.store(scheduler);
  }
  return scheduler;
}

void VQ7Scheduler::ForgetInstance() {
  if (VQ7Scheduler* scheduler = sInstance.exchange(nullptr)) scheduler->Release();
}

VQ7Scheduler::VQ7Scheduler() {
  fWakeUpEvent.Unlock();  // the machine is awake
  fSlots.push_back(new processinfo(0, VTask::GetMain(), 1, gCurResFile));
  fLastEventPull = _Now();
}

VQ7Scheduler::~VQ7Scheduler() {
  for (processinfo* slot : fSlots) delete slot;
  for (processinfo* slot : fPending) delete slot;
}

// ---- slots

void VQ7Scheduler::CreateProcess(sLONG number, VTask* task, sLONG timeSlice, sWORD resFile) {
  auto* slot = new processinfo(number, task, timeSlice, resFile);
  if (VTaskMgr::Get()->IsMainThread()) {
    ActivateProcess(slot);
    return;
  }
  std::lock_guard lock(fPendingMutex);
  fPending.push_back(slot);
}

sLONG VQ7Scheduler::ActivateProcess(processinfo* slot) {
  sLONG n = slot->fProcessNumber;
  bool refused = n < 1 || (size_t(n) < fSlots.size() && fSlots[size_t(n)]);
  if (!refused) {
    if (size_t(n) >= fSlots.size()) fSlots.resize(size_t(n) + 1, nullptr);
    fSlots[size_t(n)] = slot;
    if (slot->fTask->Run() != VE_OK) {
      fSlots[size_t(n)] = nullptr;
      refused = true;
    }
  }
  if (refused) {
    delete slot;
    return -1;
  }
  return n;
}

void VQ7Scheduler::ActivatePendingProcesses() {
  std::vector<processinfo*> pending;
  {
    std::lock_guard lock(fPendingMutex);
    pending.swap(fPending);
  }
  for (processinfo* slot : pending) ActivateProcess(slot);
}

void VQ7Scheduler::DeleteProcess(sLONG number) {
  processinfo* slot = GetProcess(number);
  if (!slot || number == 0) return;
  fSlots[size_t(number)] = nullptr;
  VTaskMgr::Get()->FiberStoppedBeingScheduled(slot->fTask.Get());
  delete slot;  // its queue, current event and direct message go with it
}

processinfo* VQ7Scheduler::GetProcess(sLONG number) const {
  return number >= 0 && size_t(number) < fSlots.size() ? fSlots[size_t(number)] : nullptr;
}

processinfo* VQ7Scheduler::GetCurrentProcess() const {
  VTaskMgr* mgr = VTaskMgr::Get();
  if (!mgr->IsMainThread()) return nullptr;
  VTask* task = VTask::GetCurrent();
  if (task->IsMain()) return fSlots[0];
  if (!task->IsFiber() || task->GetKindTag() != kQ7TaskKindTag) return nullptr;
  processinfo* slot = GetProcess(task->GetKindData());
  return slot && slot->fTask.Get() == task ? slot : nullptr;
}

// ---- turns

bool VQ7Scheduler::_CanUpdateDirectly(processinfo* slot) {
  if (noDirectUpdate != 0 || fPollingOffCount.load() != 0 || IsPollingPaused()) return false;
  IQ7WindowServices* windows = IQ7WindowServices::Get();
  if (!windows) return false;
  bool beingUpdated = false;
  sLONG window = windows->GetFirstDirtyWindowEligibleForUpdate(slot->fProcessNumber, beingUpdated);
  return window != 0 && !beingUpdated;
}

bool VQ7Scheduler::_IsReady(processinfo* slot, sLONG flags, sLONG8 now) {
  if (slot->fWaitFlag) {
    if (slot->FlagChanged() || (slot->fSleepTicks != 0 && now >= slot->fWakeTime)) {
      slot->fSleepTicks = 0;
      return true;
    }
    return false;
  }
  if (slot->fSleepTicks == 0) return true;
  if (flags & 1) return !slot->fWaitingForEvents && now >= slot->fWakeTime;
  bool ready = now >= slot->fWakeTime;
  if (!ready) {
    if (!slot->fWaitingForEvents) return false;
    ready = slot->fTask->GetMessageQueueStamp() != slot->fQueueStamp || !slot->fEventQueue->IsEmpty() ||
            _CanUpdateDirectly(slot) ||
            (slot->fDirectMessage && slot->fDirectMessage != processinfo::ExecutingMark());
  }
  if (ready) slot->fSleepTicks = 0;
  return ready;
}

bool VQ7Scheduler::ScheduleOneProcess(sLONG number, sLONG flags) {
  processinfo* slot = GetProcess(number);
  if (number < 1 || !slot || slot->fSuspendCount != 0) return false;
  sLONG8 now = _Now();
  if (!_IsReady(slot, flags, now)) return false;
  _RunFiberTurn(slot, now);
  curtu = nullptr;
  return true;
}

void VQ7Scheduler::_RunFiberTurn(processinfo* slot, sLONG8 now) {
  sLONG number = slot->fProcessNumber;
  VTask* task = slot->fTask.Get();
  sWORD mainResFile = gCurResFile;
  slot->fSavedGlobals.ToGlobals(false);
  theprocessid = number;
  SetCurrentThreadProcessNumber(number);  // the main thread runs this process's fiber for the turn
  gProcessTimer = now + TicksToMs(slot->fTimeSlice);
  ExitScheduler(eSchedulerRunningProcess);
  sLONG8 start = SteadyNanoseconds();
  VTaskMgr::Get()->YieldToFiber(task);
  if (auto* process = static_cast<VQ7TaskConcrete*>(task->GetData(VQ7TaskManager::GetTaskDataKey())))
    process->AddFiberCPUTime(SteadyNanoseconds() - start);
  EnterScheduler();
  slot->fSavedGlobals.FromGlobals();
  theprocessid = 0;
  SetCurrentThreadProcessNumber(0);
  if (gCurResFile != mainResFile) gCurResFile = mainResFile;
  if (task->GetState() == TS_DEAD) {
    if (priorityevent == number) priorityevent = -1;
    if (frontProcess == number) frontProcess = -1;
    if (IQ7WindowServices* windows = IQ7WindowServices::Get()) windows->DeleteProcessWindowStates(number);
    DeleteProcess(number);
  }
}

void VQ7Scheduler::yield_sub() { _YieldSub(GetCurrentProcess()); }

void VQ7Scheduler::_YieldSub(processinfo* slot) {
  if (!slot || slot->fProcessNumber == 0) return;
  VTaskMgr* mgr = VTaskMgr::Get();
  for (;;) {
    mgr->YieldToFiber(mgr->GetMainTask());
    VMessage* message = slot->fDirectMessage;
    if (!message || message == processinfo::ExecutingMark()) return;
    slot->fDirectMessage = processinfo::ExecutingMark();
    message->Execute();
    message->Release();
    slot->fDirectMessage = nullptr;
  }
}

sLONG VQ7Scheduler::EnterScheduler() {
  ++gScheduler_level;
  sLONG previous = gScheduler_Where.exchange(eSchedulerInside);
  NoteLocationChange(previous);
  return previous;
}

void VQ7Scheduler::ExitScheduler(sLONG reason) {
  --gScheduler_level;
  NoteLocationChange(eSchedulerInside);
  gScheduler_Where.store(reason);
}

// ---- yields and waits

bool VQ7Scheduler::IsTurnOver() { return _Now() >= gProcessTimer; }

void VQ7Scheduler::Yield() {
  if (!IsTurnOver()) return;
  YieldNow();
  gProcessTimer = _Now() + 16;
}

void VQ7Scheduler::YieldNow() {
  processinfo* slot = GetCurrentProcess();
  if (!slot) return;
  if (slot->fProcessNumber != 0) {
    _YieldSub(slot);
  } else if (gScheduler_level == 0) {
    sLONG where = EnterScheduler();
    ScheduleProcessesWithoutEventPolling();
    ExitScheduler(where);
  } else {
    scanprocess(false, false);
  }
}

void VQ7Scheduler::WaitFlag(sLONG* flag, sLONG value) {
  if (std::atomic_ref<sLONG>(*flag).load() != value) return;
  processinfo* slot = GetCurrentProcess();
  if (!slot) {
    // Not a process of this scheduler (a thread, or a fiber nobody gives turns to): let
    // the caller look again a little later.
    VRunLoop::WaitForWakeUp(1);
    return;
  }
  if (slot->fProcessNumber == 0) {
    _MainTaskWait(flag, value, -1);
    return;
  }
  slot->fWaitFlag = flag;
  slot->fWaitValue = value;
  slot->fSleepTicks = 0;
  while (std::atomic_ref<sLONG>(*flag).load() == value) _YieldSub(slot);
  slot->fWaitFlag = nullptr;
}

void VQ7Scheduler::WaitFlagWithTimeout(sLONG* flag, sLONG value, sLONG timeoutMs) {
  if (timeoutMs < 0) return WaitFlag(flag, value);
  if (std::atomic_ref<sLONG>(*flag).load() != value) return;
  sLONG8 ticks = MsToTicks(timeoutMs);
  processinfo* slot = GetCurrentProcess();
  if (!slot) {
    VRunLoop::WaitForWakeUp(std::min<sLONG>(timeoutMs, 1));
    return;
  }
  if (slot->fProcessNumber == 0) {
    _MainTaskWait(flag, value, _Now() + TicksToMs(ticks));
    return;
  }
  slot->fWaitFlag = flag;
  slot->fWaitValue = value;
  slot->fSleepTicks = double(ticks ? ticks : 1);
  slot->fWakeTime = _Now() + TicksToMs(sLONG8(slot->fSleepTicks));
  yield_sub();
  slot->fWaitFlag = nullptr;
  slot->fSleepTicks = 0;
}

void VQ7Scheduler::_MainTaskWait(sLONG* flag, sLONG value, sLONG8 deadline) {
  bool enter = gScheduler_level == 0;
  sLONG where = enter ? EnterScheduler() : 0;
  for (;;) {
    scanprocess(false, false);
    if (std::atomic_ref<sLONG>(*flag).load() != value) break;
    sLONG8 now = _Now();
    if (deadline >= 0 && now >= deadline) break;
    // Nothing to run: sleep until a wake-up, the next timed wake-up or the deadline, at most
    // one tick, so that a flag changed without a wake-up is seen soon.
    sLONG8 until = now + 16;
    if (deadline >= 0) until = std::min(until, deadline);
    if (!_IsBusy(until, false)) VRunLoop::WaitForWakeUp(sLONG(std::max<sLONG8>(until - now, 0)));
  }
  if (enter) ExitScheduler(where);
}

bool VQ7Scheduler::ExecuteInProcess0() { return !VTask::GetCurrent()->IsMain(); }

void VQ7Scheduler::PollAndExecuteUpdateEvent() {
  processinfo* slot = GetCurrentProcess();
  if (!slot) return;
  if (VRefPtr<VQ7Event> event = PollQ7UpdateEvent(slot->fProcessNumber, false)) event->Execute();
}

void VQ7Scheduler::SetDirectUpdate(bool allow) { q7::SetDirectUpdate(GetCurrentThreadProcessNumber(), allow); }

void VQ7Scheduler::SetDirectUpdateAllowedEvenIfWaitingForFlag(bool allow) {
  if (processinfo* slot = GetCurrentProcess()) slot->fDirectUpdateWhileWaiting += allow ? 1 : -1;
}

// ---- small services

void VQ7Scheduler::SetProcessSuspended(sLONG number, bool suspend) {
  if (processinfo* slot = GetProcess(number)) slot->fSuspendCount += suspend ? 1 : -1;
}

sLONG VQ7Scheduler::GetMinFreeStack(sLONG number) const {
  if (processinfo* slot = GetProcess(number)) return slot->fMinFreeStack;
  return sLONG(std::min<size_t>(VTaskMgr::Get()->GetCurrentFreeStackSize(), 0x7FFFFFFF));
}

sLONG VQ7Scheduler::TaskUserStateToQ7ProcessState(sLONG userState) {
  switch (userState) {
    case 1: return 1;
    case 2: return 5;
    case 3: case 4: return 2;
    case 5: return 4;
    case 6: return 3;
    case 7: case 8: return 4;
    default: return 0;
  }
}

void VQ7Scheduler::SetSettings(sWORD busyPullInterval, sWORD busyPullWait, sWORD idlePullWait) {
  fBusyPullInterval = busyPullInterval;
  fBusyPullWait = busyPullWait;
  fIdlePullWait = idlePullWait;
}

void VQ7Scheduler::GetSettings(sWORD& busyPullInterval, sWORD& busyPullWait, sWORD& idlePullWait) const {
  busyPullInterval = fBusyPullInterval;
  busyPullWait = fBusyPullWait;
  idlePullWait = fIdlePullWait;
}

// ---- event polling

bool VQ7Scheduler::_IsBusy(sLONG8& ioDeadline, bool includeMainMessages) {
  sLONG8 now = _Now();
  if (includeMainMessages) {
    VTask* current = VTask::GetCurrent();
    if (current->GetMessageQueue()->HasReadyMessage(now)) return true;
  }
  size_t first = fSlots.size() == 1 ? 0 : 1;
  for (size_t n = first; n < fSlots.size(); ++n) {
    processinfo* slot = fSlots[n];
    if (!slot || slot->fSuspendCount != 0) continue;
    bool ready;
    if (slot->fWaitFlag)
      ready = slot->FlagChanged();
    else
      ready = slot->fSleepTicks <= 0 ||
              (slot->fWaitingForEvents && slot->fTask->GetMessageQueueStamp() != slot->fQueueStamp);
    if (!ready && slot->fSleepTicks != 0) {
      if (now >= slot->fWakeTime)
        ready = true;
      else
        ioDeadline = std::min(ioDeadline, slot->fWakeTime);
    }
    if (ready) return true;
  }
  return false;
}

bool VQ7Scheduler::NeedsToPullEvent(sLONG busyCode, double& outWaitTicks) {
  sLONG8 now = _Now();
  bool busy = busyCode == 2;
  if (!busy) {
    sLONG8 deadline = now + 1666;
    busy = _IsBusy(deadline, true);
    if (!busy) {
      double left = double(std::max<sLONG8>(deadline - now, 0)) * 60.0 / 1000.0;
      outWaitTicks = std::min(left, double(fIdlePullWait / 256));
      return true;
    }
  }
  outWaitTicks = double(fBusyPullWait / 256);
  return now - fLastEventPull >= TicksToMs(std::max<sWORD>(fBusyPullInterval, 1));
}

void VQ7Scheduler::WaitForEvent(double ticks) {
  processinfo* slot = GetCurrentProcess();
  if (!slot) return;
  VTask* task = slot->fTask.Get();
  ++fEventWaiters;
  slot->fWaitingForEvents = true;
  slot->fSleepTicks = ticks;
  slot->fQueueStamp = task->GetMessageQueueStamp();
  slot->fWakeTime = _Now() + sLONG8(ticks * 1000.0 / 60.0);
  sLONG before = task->GetUserState();
  if (before == 0) task->SetUserState(kUserState_WaitingForEvent);
  if (slot->fProcessNumber == 0) {
    sLONG live = sLONG(std::count_if(fSlots.begin(), fSlots.end(), [](processinfo* s) { return s != nullptr; }));
    if (gScheduler_level == 0) {
      sLONG where = EnterScheduler();
      scanprocess(true, true);
      ExitScheduler(where);
    } else if (live == 1) {
      scanprocess_pullEvent(ticks);
    } else {
      scanprocess(true, true);
    }
  } else {
    yield_sub();
  }
  slot->fSleepTicks = 0;
  slot->fWaitingForEvents = false;
  --fEventWaiters;
  if (before == 0) task->SetUserState(0);
}

bool VQ7Scheduler::IsPollingPaused() {
  if (fPollingPaused && _Now() >= fPollingPauseEnd) fPollingPaused = false;
  return fPollingPaused;
}

void VQ7Scheduler::PauseSystemEventPolling() {
  fPollingPauseEnd = _Now() + 200;
  fPollingPaused = true;
}

void VQ7Scheduler::SetSystemEventPolling(bool on) {
  _WaitForSystemWakeUp();
  if (processinfo* slot = GetCurrentProcess()) slot->fPollingOffCount += on ? -1 : 1;
  fPollingOffCount.fetch_add(on ? -1 : 1);
}

void VQ7Scheduler::SetCurrentProcessSystemEventPolling(sLONG count) {
  _WaitForSystemWakeUp();
  processinfo* slot = GetCurrentProcess();
  if (!slot) return;
  fPollingOffCount.fetch_add(count - slot->fPollingOffCount);
  slot->fPollingOffCount = count;
}

sLONG VQ7Scheduler::GetCurrentProcessSystemEventPolling() const {
  processinfo* slot = GetCurrentProcess();
  return slot ? slot->fPollingOffCount : 0;
}

void VQ7Scheduler::WakeUpSystemEventPolling() {
  VTaskMgr* mgr = VTaskMgr::Get();
  if (mgr->IsMainThread()) return;
  if (gScheduler_Where.load() != eSchedulerWaitingForSystem) return;
  IQ7EventPump::Get()->PostWakeUpEvent();
}

bool VQ7Scheduler::OnSystemSleep() {
  fWakeUpEvent.ResetEvent();
  fSystemAsleep.store(true);
  return true;
}

bool VQ7Scheduler::OnSystemWakeUp() {
  fSystemAsleep.store(false);
  fWakeUpEvent.Unlock();
  VRunLoop::WakeUp();  // fibers waiting for the wake-up run at the main thread's next turn
  IQ7EventPump::Get()->PostWakeUpEvent();
  return true;
}

void VQ7Scheduler::_WaitForSystemWakeUp() {
  VTask* task = VTask::GetCurrent();
  if (task->IsMain()) return;
  while (fSystemAsleep.load()) fWakeUpEvent.Lock(100);
}

// ---- front process

void VQ7Scheduler::FrontProcessHasChanged(sLONG number) {
  if (fAnnouncingFront) return;
  fAnnouncingFront = true;
  if (number == -1) number = gFrontProcessWhenNoWindow;
  if (number != frontProcess && number >= 0 && GetProcess(number)) {
    frontProcess = number;
    IQ7ProcessHooks::Get()->OnFrontProcessChanged(number);
  }
  fAnnouncingFront = false;
}

void VQ7Scheduler::DidWindowClosed(sLONG window) {
  IQ7WindowServices* windows = IQ7WindowServices::Get();
  if (!windows || window == 0) return;
  if (windows->GetMouseCaptureWindow() == window) windows->ReleaseMouseCapture();
  if (windows->GetMouseUpWindow() == window) windows->ClearMouseUpWindow();
}

}  // namespace q7
