// The cooperative scheduler: every cooperative process is a fiber of the main thread with
// a slot here, indexed by process number (slot 0 is the main task's). A turn installs the
// process's legacy globals, arms its time slice, switches to its fiber and takes the
// globals back when it switches back. Processes give the processor back by yielding, by
// waiting on an integer flag or by waiting for events; the slot's wait state says when a
// process is ready. Installed as the toolbox's fiber scheduler, so that every wait and
// yield of toolbox code on the main thread comes here.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "app/processes/processinfo.h"
#include "platform/bedrock/tasks/IFiberScheduler.h"
#include "platform/bedrock/tasks/VSyncEvent.h"

namespace q7 {

class VQ7Scheduler : public vkit::IFiberScheduler, private vkit::VObject {
 public:
  // The one scheduler (none outside initprocesses/deinitprocesses).
  static VQ7Scheduler* Get() { return sInstance.load(std::memory_order_acquire); }
  static VQ7Scheduler* CreateInstance();
  static void ForgetInstance();

  // --- IFiberScheduler
  // Gives the others their turn once the running turn's time slice is used up.
  void Yield() override;
  // The running turn's time slice is used up: Yield would switch now.
  static bool IsTurnOver();
  void YieldNow() override;
  void WaitFlag(vkit::sLONG* flag, vkit::sLONG value) override;
  void WaitFlagWithTimeout(vkit::sLONG* flag, vkit::sLONG value, vkit::sLONG timeoutMs) override;
  void SetSystemEventPolling(bool on) override;
  void PollAndExecuteUpdateEvent() override;
  void SetDirectUpdate(bool allow) override;
  void WakeUpSystemEventPolling() override;
  void SetSystemCallCFRunloop(bool on) override { fRunPlatformLoop.store(on); }
  bool ExecuteInProcess0() override;
  void SetDirectUpdateAllowedEvenIfWaitingForFlag(bool allow) override;

  // --- slots
  // Creates the slot of a cooperative process: at once on the main task, else pending until
  // the main thread's next turn.
  void CreateProcess(vkit::sLONG number, vkit::VTask* task, vkit::sLONG timeSlice, vkit::sWORD resFile);
  // Stores the slot and starts its fiber; the number, or -1 (the slot is then deleted).
  vkit::sLONG ActivateProcess(processinfo* slot);
  void ActivatePendingProcesses();
  void DeleteProcess(vkit::sLONG number);
  // The slot of a number, none outside the list (main thread only).
  processinfo* GetProcess(vkit::sLONG number) const;
  vkit::sLONG CountSlots() const { return vkit::sLONG(fSlots.size()); }
  // The calling fiber's slot (slot 0 for the main task), none elsewhere.
  processinfo* GetCurrentProcess() const;

  // Gives process n a turn when it is ready; flag bit 0: without event polling.
  bool ScheduleOneProcess(vkit::sLONG number, vkit::sLONG flags);
  // The calling fiber switches to the main task, executing its direct message when it has one.
  void yield_sub();
  vkit::sLONG EnterScheduler();
  void ExitScheduler(vkit::sLONG reason);

  void SetProcessSuspended(vkit::sLONG number, bool suspend);
  vkit::sLONG GetMinFreeStack(vkit::sLONG number) const;
  static vkit::sLONG TaskUserStateToQ7ProcessState(vkit::sLONG userState);

  // --- timing values
  void SetSettings(vkit::sWORD busyPullInterval, vkit::sWORD busyPullWait, vkit::sWORD idlePullWait);
  void GetSettings(vkit::sWORD& busyPullInterval, vkit::sWORD& busyPullWait, vkit::sWORD& idlePullWait) const;

  // --- event polling and waiting for events
  bool NeedsToPullEvent(vkit::sLONG busyCode, double& outWaitTicks);
  void WaitForEvent(double ticks);
  vkit::sLONG GetPollingOffCount() const { return fPollingOffCount.load(); }
  bool IsPollingPaused();
  void PauseSystemEventPolling();
  void SetCurrentProcessSystemEventPolling(vkit::sLONG count);
  vkit::sLONG GetCurrentProcessSystemEventPolling() const;
  vkit::sLONG GetEventWaiters() const { return fEventWaiters; }
  bool RunsPlatformLoop() const { return fRunPlatformLoop.load(); }
  void NoteEventPull() { fLastEventPull = _Now(); }
  bool OnSystemSleep();
  bool OnSystemWakeUp();
  bool IsSystemAsleep() const { return fSystemAsleep.load(); }
  void _WaitForSystemWakeUp();
  // Something can run now (a main-task message or a ready slot); otherwise outDeadline
  // (clock ms) is brought forward to the earliest timed wake-up.
  bool _IsBusy(vkit::sLONG8& ioDeadline, bool includeMainMessages);

  // --- front process
  vkit::sLONG GetMainWindow() const { return fMainWindow; }
  void SetMainWindow(vkit::sLONG window) { fMainWindow = window; }
  vkit::sLONG GetFrontChanges() const { return fFrontChanges; }
  void CountFrontChange() { ++fFrontChanges; }
  bool GetBackgroundCopy() const { return fBackgroundCopy; }
  void SetBackgroundCopy(bool background) { fBackgroundCopy = background; }
  void FrontProcessHasChanged(vkit::sLONG number);
  void DidWindowClosed(vkit::sLONG window);

  static vkit::sLONG8 _Now();

 private:
  VQ7Scheduler();
  ~VQ7Scheduler() override;

  bool _IsReady(processinfo* slot, vkit::sLONG flags, vkit::sLONG8 now);
  bool _CanUpdateDirectly(processinfo* slot);
  void _MainTaskWait(vkit::sLONG* flag, vkit::sLONG value, vkit::sLONG8 deadline);
  void _RunFiberTurn(processinfo* slot, vkit::sLONG8 now);
  void _YieldSub(processinfo* slot);

  std::vector<processinfo*> fSlots;
  std::mutex fPendingMutex;
  std::vector<processinfo*> fPending;
  std::atomic<vkit::sLONG> fPollingOffCount{0};
  vkit::sLONG8 fPollingPauseEnd = 0;
  bool fPollingPaused = false;
  std::atomic<bool> fRunPlatformLoop{false};
  vkit::sLONG fEventWaiters = 0;
  vkit::sLONG8 fLastEventPull = 0;
  vkit::sWORD fBusyPullInterval = 0;
  vkit::sWORD fIdlePullWait = 2048;
  vkit::sWORD fBusyPullWait = 0;
  vkit::sLONG fMainWindow = 0;
  vkit::sLONG fFrontChanges = 0;
  bool fBackgroundCopy = false;
  bool fAnnouncingFront = false;
  std::atomic<bool> fSystemAsleep{false};
  vkit::VSyncEvent fWakeUpEvent;

  static std::atomic<VQ7Scheduler*> sInstance;
};

}  // namespace q7
