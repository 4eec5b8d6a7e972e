// The task manager: the main and current task, the list of running tasks, task data keys,
// stack sizes, the clock, and the fiber scheduler through which every wait and yield on the
// main thread goes.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/tasks/IClock.h"
#include "platform/bedrock/tasks/IFiberScheduler.h"
#include "platform/bedrock/tasks/VTask.h"

namespace vkit {

class VDefaultFiberScheduler;

class VTaskMgr {
 public:
  static constexpr size_t kMinStackSize = 64 * 1024;
  static constexpr size_t kMaxStackSize = 256 * 1024 * 1024;

  static VTaskMgr* Get();

  VTask* GetMainTask() const { return fMainTask.Get(); }
  VTask* GetCurrentTask() const { return VTask::GetCurrent(); }
  bool IsMainThread() const { return std::this_thread::get_id() == fMainThreadID; }
  // The running tasks (started, not dead) and the main task; adopted threads are left out.
  std::vector<VRefPtr<VTask>> GetTasks() const;
  VRefPtr<VTask> RetainTaskByID(sLONG id) const;
  // Kills every task but the main task and the caller, then waits at most timeoutMs for
  // them to die; true when all did.
  bool KillAllTasks(sLONG timeoutMs);

  // A new key for task data; destructor (may be null) runs on each non-null value when its
  // task dies. -1 (error thrown) when every key is taken.
  VTaskDataKey CreateDataKey(VTaskDataKeyDestructor destructor = nullptr);

  // The fiber scheduler: the application's (retained) or, with nullptr, the toolbox's round
  // robin. Install it from the main thread.
  void SetFiberScheduler(IFiberScheduler* scheduler);
  // The installed scheduler, retained (the round robin when none is installed).
  IFiberScheduler* RetainFiberScheduler() const;
  bool HasApplicationFiberScheduler() const { return fAppScheduler.load() != nullptr; }

  // On the main thread these go to the fiber scheduler; a thread just yields its processor.
  void Yield();
  void YieldNow();
  // Switches the main thread from the running fiber (or the main task) to the given fiber or
  // to the main task, and returns when something switches back. False when the target
  // cannot run (dead, not started, not on the main thread) or the caller is off the main thread.
  bool YieldToFiber(VTask* target);
  // The application's scheduler is done with a dead fiber.
  void FiberStoppedBeingScheduled(VTask* fiber);
  // Waits while *flag equals value, at most timeoutMs (< 0: without limit). On the main
  // thread the fiber scheduler runs the other fibers meanwhile; elsewhere it sleeps in short steps.
  void WaitFlag(sLONG* flag, sLONG value, sLONG timeoutMs = -1);

  // Forwarded to the installed fiber scheduler.
  void SetSystemEventPolling(bool on);
  void WakeUpSystemEventPolling();
  void PollAndExecuteUpdateEvent();
  void SetDirectUpdate(bool allow);
  void SetSystemCallCFRunloop(bool on);
  bool ExecuteInProcess0();
  void SetDirectUpdateAllowedEvenIfWaitingForFlag(bool allow);

  // Stack size of new tasks; kept between kMinStackSize and kMaxStackSize.
  size_t GetDefaultStackSize() const { return fDefaultStackSize.load(); }
  void SetDefaultStackSize(size_t size);
  // Bytes left on the calling task's stack.
  size_t GetCurrentFreeStackSize() const;

  // The clock of waits and delayed messages; nullptr restores the steady clock.
  void SetClock(IClock* clock);
  IClock* GetClock() const { return fClock.load(std::memory_order_acquire); }
  sLONG8 GetMilliseconds() const { return GetClock()->GetMilliseconds(); }

 public:
  struct StAdoptedTask;  // inside the task manager

 private:
  friend class VTask;
  friend class VDefaultFiberScheduler;
  friend class VCriticalSection;
  friend class VSyncEvent;
  VTaskMgr();

  IFiberScheduler* _Scheduler() const;
  VTask* _AdoptCurrentThread();
  void _ReleaseAdopted(VTask* task);
  VError _Start(VTask* task);
  static void* _ThreadMain(void* task);
  void _Register(VTask* task);
  void _Unregister(VTask* task);
  void _AddFiber(VTask* fiber);
  // The ring of the round robin: the main task, then the fibers in the order they started.
  VTask* _NextReadyInRing(VTask* from);
  void _RunDataDestructors(VTask* task);
  void _WakeMainThread();
  bool _StartFiber(VTask* fiber);
  static void _SwitchTo(VTask* from, VTask* to);
  static void _AfterSwitch();

  std::thread::id fMainThreadID;
  VRefPtr<VTask> fMainTask;
  mutable std::mutex fTasksMutex;
  std::vector<VRefPtr<VTask>> fTasks;
  std::vector<VTask*> fRing;  // guarded by fTasksMutex; the fibers are held by fTasks

  std::atomic<IFiberScheduler*> fAppScheduler{nullptr};  // retained
  mutable std::mutex fSchedulerMutex;                    // for callers off the main thread
  VDefaultFiberScheduler* fDefaultScheduler;

  std::atomic<IClock*> fClock;
  std::atomic<size_t> fDefaultStackSize{1024 * 1024};

  std::mutex fKeysMutex;
  sLONG fKeyCount = 0;
  VTaskDataKeyDestructor fKeyDestructors[VTask::kMaxDataKeys] = {};
};

}  // namespace vkit
