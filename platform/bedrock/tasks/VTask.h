// A task: a preemptive thread (kind 1) or a fiber (kind 3) that runs on the main thread when
// the fiber scheduler gives it a turn. Each task has its own error stack, message queue and
// data slots. The main thread is the main task; a thread the toolbox did not start is
// adopted as a task the first time it asks for its task.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/bedrock/errors/VError.h"
#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/tasks/VMessageQueue.h"
#include "platform/bedrock/text/VString.h"

namespace vkit {

class VErrorBase;
class VErrorTaskContext;
struct VTaskFiber;

enum ETaskKind : sLONG {
  eTaskKindNone = 0,
  eTaskKindPreemptive = 1,  // its own thread
  eTaskKindFiber = 3,       // cooperative, on the main thread (kind 2 is not used)
};

enum ETaskState : sLONG {
  TS_NONE = 0,      // made, not run yet
  TS_STARTING = 1,  // Run was called, the body has not begun
  TS_RUNNING = 2,
  TS_DYING = 3,     // killed: the body should end at its next check
  TS_DEAD = 4,
};

using VTaskDataKey = sLONG;
using VTaskDataKeyDestructor = void (*)(void* data);

class VTask : public VRefCountedObject {
 public:
  // The body's result becomes the task's exit status.
  using Body = std::function<sLONG(VTask* task)>;
  static constexpr sLONG kMaxDataKeys = 32;

  // stackSize 0 takes the task manager's default (fibers and threads alike).
  VTask(const VString& name, ETaskKind kind, Body body, size_t stackSize = 0);
  ~VTask() override;

  // The calling task; never null.
  static VTask* GetCurrent();
  static VTask* GetMain();
  static sLONG GetCurrentID() { return GetCurrent()->GetID(); }

  // Starts the task: a thread at once; a fiber at its first turn on the main thread.
  VError Run();

  sLONG GetID() const { return fID; }
  VString GetName() const;
  void SetName(const VString& name);
  ETaskKind GetKind() const { return fKind; }
  bool IsFiber() const { return fKind == eTaskKindFiber; }
  bool IsPreemptive() const { return fKind == eTaskKindPreemptive; }
  bool IsMain() const { return fIsMain; }
  // A thread the toolbox did not start but that asked for its task.
  bool IsAdopted() const { return fAdopted; }
  // True for the main task and the fibers: they share the main thread.
  bool RunsOnMainThread() const { return fIsMain || fKind == eTaskKindFiber; }

  // A four-character tag and a number telling what the task is for (the shell's 'q7ut').
  OsType GetKindTag() const { return fKindTag.load(std::memory_order_relaxed); }
  sLONG GetKindData() const { return fKindData.load(std::memory_order_relaxed); }
  void SetKind(OsType tag, sLONG data) {
    fKindTag.store(tag, std::memory_order_relaxed);
    fKindData.store(data, std::memory_order_relaxed);
  }

  ETaskState GetState() const { return ETaskState(std::atomic_ref<const sLONG>(fState).load()); }
  bool IsDying() const { return fKilled.load(std::memory_order_acquire); }
  // What the task waits for, set by whoever makes it wait (sleep 1, frozen 2, events 3 ...).
  sLONG GetUserState() const { return fUserState.load(std::memory_order_relaxed); }
  void SetUserState(sLONG state) { fUserState.store(state, std::memory_order_relaxed); }
  sLONG GetExitStatus() const { return fExitStatus.load(std::memory_order_acquire); }
  size_t GetStackSize() const { return fStackSize; }

  // Asks the task to end: its state becomes dying and its waits end; the body notices at its
  // next IsDying check. The main task cannot be killed.
  void Kill();
  // Ends the calling task at once, unwinding its stack; on another task it is Kill.
  void Exit(sLONG status = 0);
  // Waits until the task is dead; false on time-out (timeoutMs < 0 waits without limit).
  bool WaitForDeath(sLONG timeoutMs = -1);

  // Messages. Only the task itself executes them.
  VMessageQueue* GetMessageQueue() const { return fQueue.Get(); }
  VMessageQueue* RetainMessageQueue() const { return RetainRefCountable(fQueue.Get()); }
  sLONG GetMessageQueueStamp() const { return fQueue->GetStamp(); }
  void SetMessageQueueEvent() { fQueue->SetEvent(); }
  VError PostMessage(VMessageQueueItem* item, bool urgent = false, sLONG delayMs = 0) {
    return fQueue->Post(item, urgent, delayMs);
  }
  // The calling task (this one) waits until its message-queue stamp differs from stamp (a
  // message arrived, a poke or a signal), at most timeoutMs (< 0: without limit).
  void WaitForMessageQueueChange(sLONG stamp, sLONG timeoutMs = -1);
  // Executes the ready messages: idle true runs until none is left (messages posted meanwhile
  // included), false only those ready when called. Returns how many ran.
  VIndex ExecuteMessages(bool idle = false);
  // Waits at most timeoutMs for messages and executes them; true when one ran.
  bool ExecuteMessagesWithTimeout(sLONG timeoutMs);
  // Executes messages as they come during timeoutMs (< 0: without limit); ends early on
  // SetMessageQueueEvent or Kill. Returns true when the wait ended by time-out.
  bool WaitAndExecuteMessages(sLONG timeoutMs = -1);

  // The calling task sleeps (a fiber lets the others run); ends early when it is killed.
  // Returns false when the sleep was cut short.
  static bool Sleep(sLONG ms);

  // Task data, one slot per key from VTaskMgr::CreateDataKey.
  void SetData(VTaskDataKey key, void* data);
  void* GetData(VTaskDataKey key) const;

  // The task's error stack; use it only from the task itself.
  VErrorTaskContext* GetErrorContext() const { return fErrorContext; }
  // Pushes an error (the caller keeps its reference) on the calling task's error stack.
  static void PushError(VErrorBase* error);
  static VError GetLastError();
  // Activity tokens keep a desktop from sleeping; nothing to release on Linux.
  void ReleaseCurrentActivityToken() {}

 private:
  friend class VTaskMgr;
  friend class VMessageQueue;
  friend class VDefaultFiberScheduler;
  struct MainTag {};
  VTask(MainTag, bool adopted);

  void _WakeUp();
  // Waits until the queue stamp differs from stamp or the clock reaches deadline (< 0: none).
  void _WaitQueueChange(sLONG stamp, sLONG8 deadline);
  // The calling task's sleep: waits until killed or the clock reaches deadline.
  void _WaitKilledOrDeadline(sLONG8 deadline);
  void _ExecuteBody();
  void _Die();
  void _SetState(ETaskState state) { std::atomic_ref<sLONG>(fState).store(state); }
  sLONG* _GetStateAddress() { return &fState; }

  const sLONG fID;
  const ETaskKind fKind;
  const bool fIsMain;
  const bool fAdopted;
  Body fBody;
  size_t fStackSize;
  mutable std::mutex fNameMutex;
  VString fName;
  std::atomic<OsType> fKindTag{0};
  std::atomic<sLONG> fKindData{0};
  alignas(4) sLONG fState = TS_NONE;
  std::atomic<bool> fKilled{false};
  std::atomic<bool> fRunCalled{false};
  std::atomic<sLONG> fUserState{0};
  std::atomic<sLONG> fExitStatus{0};
  VRefPtr<VMessageQueue> fQueue;
  std::atomic<void*> fData[kMaxDataKeys] = {};
  VErrorTaskContext* fErrorContext;
  std::unique_ptr<VErrorTaskContext> fOwnErrorContext;

  // Threads wait on these; fibers and the main task wait through the fiber scheduler.
  std::mutex fWaitMutex;
  std::condition_variable fWaitCond;
  // Death is a flag on the main thread's side and this event for threads.
  std::condition_variable fDeathCond;
  bool fDead = false;  // guarded by fWaitMutex

  std::unique_ptr<VTaskFiber> fFiber;  // fibers and the main task
};

}  // namespace vkit
