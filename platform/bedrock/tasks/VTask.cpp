#include "platform/bedrock/tasks/VTask.h"

#include <algorithm>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/tasks/VTaskErrors.h"
#include "platform/bedrock/tasks/VTaskFiber.h"
#include "platform/bedrock/tasks/VTaskMgr.h"

namespace vkit {

namespace {

std::atomic<sLONG> gNextTaskID{1};

// Thrown by VTask::Exit and caught where the task's body was called.
struct VTaskExitRequest {
  sLONG fStatus;
};

// Milliseconds from now to deadline for a wait, -1 when there is no deadline.
sLONG MsUntil(sLONG8 deadline, sLONG8 now) {
  if (deadline < 0) return -1;
  return sLONG(std::clamp<sLONG8>(deadline - now, 0, 0x7FFFFFFF));
}

// The earlier of two deadlines, where -1 means none.
sLONG8 EarlierDeadline(sLONG8 a, sLONG8 b) {
  if (a < 0) return b;
  if (b < 0) return a;
  return std::min(a, b);
}

}  // namespace

VTask::VTask(const VString& name, ETaskKind kind, Body body, size_t stackSize)
    : fID(gNextTaskID.fetch_add(1)),
      fKind(kind == eTaskKindFiber ? eTaskKindFiber : eTaskKindPreemptive),
      fIsMain(false),
      fAdopted(false),
      fBody(std::move(body)),
      fName(name),
      fQueue(AdoptRef(new VMessageQueue(this))),
      fOwnErrorContext(std::make_unique<VErrorTaskContext>()) {
  fErrorContext = fOwnErrorContext.get();
  size_t size = stackSize ? stackSize : VTaskMgr::Get()->GetDefaultStackSize();
  fStackSize = std::clamp(size, VTaskMgr::kMinStackSize, VTaskMgr::kMaxStackSize);
  if (fKind == eTaskKindFiber) fFiber = std::make_unique<VTaskFiber>();
}

VTask::VTask(MainTag, bool adopted)
    : fID(adopted ? gNextTaskID.fetch_add(1) : 0),
      fKind(eTaskKindPreemptive),
      fIsMain(!adopted),
      fAdopted(adopted),
      fStackSize(0),
      fName(adopted ? "thread" : "main"),
      fQueue(AdoptRef(new VMessageQueue(this))),
      fErrorContext(VErrorTaskContext::GetCurrent()) {
  // The thread's error stack so far becomes the task's.
  fState = TS_RUNNING;
  if (!adopted) {
    fFiber = std::make_unique<VTaskFiber>();
    fFiber->fStarted = true;
#if defined(Q7_FIBER_TSAN)
    fFiber->fTsanFiber = __tsan_get_current_fiber();
#endif
  }
}

VTask::~VTask() { fQueue->Close(); }

VString VTask::GetName() const {
  std::lock_guard lock(fNameMutex);
  return fName;
}

void VTask::SetName(const VString& name) {
  std::lock_guard lock(fNameMutex);
  fName = name;
}

VError VTask::Run() {
  if (fIsMain || fAdopted) return VE_TASK_ALREADY_STARTED;
  if (fRunCalled.exchange(true)) return VE_TASK_ALREADY_STARTED;
  // A task killed before it ran stays dying but still runs, to see IsDying and clean up.
  sLONG expected = TS_NONE;
  std::atomic_ref<sLONG>(fState).compare_exchange_strong(expected, TS_STARTING);
  return VTaskMgr::Get()->_Start(this);
}

void VTask::_ExecuteBody() {
  sLONG expected = TS_STARTING;
  std::atomic_ref<sLONG>(fState).compare_exchange_strong(expected, TS_RUNNING);
  sLONG status = 0;
  try {
    if (fBody) status = fBody(this);
  } catch (const VTaskExitRequest& exit) {
    status = exit.fStatus;
  } catch (const boost::context::detail::forced_unwind&) {
    throw;  // a fiber being unwound: let Boost.Context finish it
  } catch (...) {
    // An exception may not leave a task; the task just ends.
    status = -1;
  }
  fExitStatus.store(status, std::memory_order_release);
}

void VTask::_Die() {
  fKilled.store(true, std::memory_order_release);
  _SetState(TS_DYING);
  fQueue->Close();
  VTaskMgr::Get()->_RunDataDestructors(this);
  _SetState(TS_DEAD);
  {
    std::lock_guard lock(fWaitMutex);
    fDead = true;
  }
  fDeathCond.notify_all();
  fWaitCond.notify_all();
  // Tasks of the main thread may be waiting for this one.
  if (!VTaskMgr::Get()->IsMainThread()) VTaskMgr::Get()->_WakeMainThread();
}

void VTask::Kill() {
  if (fIsMain) return;
  fKilled.store(true, std::memory_order_release);
  sLONG state = std::atomic_ref<sLONG>(fState).load();
  while (state < TS_DYING && !std::atomic_ref<sLONG>(fState).compare_exchange_weak(state, TS_DYING)) {
  }
  fQueue->SetEvent();  // ends its waits for messages, and wakes it
  {
    std::lock_guard lock(fWaitMutex);
  }
  fWaitCond.notify_all();
}

void VTask::Exit(sLONG status) {
  if (this != GetCurrent() || fIsMain || fAdopted) {
    Kill();
    return;
  }
  throw VTaskExitRequest{status};
}

bool VTask::WaitForDeath(sLONG timeoutMs) {
  if (this == GetCurrent() || fIsMain) return false;
  VTaskMgr* mgr = VTaskMgr::Get();
  sLONG8 deadline = timeoutMs < 0 ? -1 : mgr->GetMilliseconds() + timeoutMs;
  if (mgr->IsMainThread()) {
    for (;;) {
      sLONG state = GetState();
      if (state == TS_DEAD) return true;
      sLONG8 now = mgr->GetMilliseconds();
      if (deadline >= 0 && now >= deadline) return false;
      mgr->WaitFlag(&fState, state, MsUntil(deadline, now));
    }
  }
  std::unique_lock lock(fWaitMutex);
  for (;;) {
    if (fDead) return true;
    sLONG8 now = mgr->GetMilliseconds();
    if (deadline >= 0 && now >= deadline) return false;
    // Short real-time steps keep waits timed by a replaced clock moving.
    fDeathCond.wait_for(lock, std::chrono::milliseconds(deadline < 0 ? 100 : std::min<sLONG8>(deadline - now, 100)));
  }
}

void VTask::_WakeUp() {
  if (RunsOnMainThread()) {
    VTaskMgr* mgr = VTaskMgr::Get();
    if (!mgr->IsMainThread()) mgr->_WakeMainThread();
    return;
  }
  {
    std::lock_guard lock(fWaitMutex);
  }
  fWaitCond.notify_all();
}

void VTask::_WaitQueueChange(sLONG stamp, sLONG8 deadline) {
  VTaskMgr* mgr = VTaskMgr::Get();
  if (RunsOnMainThread()) {
    sLONG8 now = mgr->GetMilliseconds();
    if (deadline >= 0 && now >= deadline) return;
    mgr->WaitFlag(fQueue->GetStampAddress(), stamp, MsUntil(deadline, now));
    return;
  }
  std::unique_lock lock(fWaitMutex);
  while (fQueue->GetStamp() == stamp) {
    sLONG8 now = mgr->GetMilliseconds();
    if (deadline >= 0 && now >= deadline) return;
    fWaitCond.wait_for(lock, std::chrono::milliseconds(deadline < 0 ? 100 : std::min<sLONG8>(deadline - now, 100)));
  }
}

void VTask::_WaitKilledOrDeadline(sLONG8 deadline) {
  VTaskMgr* mgr = VTaskMgr::Get();
  if (RunsOnMainThread()) {
    for (;;) {
      sLONG state = GetState();
      sLONG8 now = mgr->GetMilliseconds();
      if (IsDying() || now >= deadline) return;
      mgr->WaitFlag(&fState, state, MsUntil(deadline, now));
    }
  }
  std::unique_lock lock(fWaitMutex);
  for (;;) {
    sLONG8 now = mgr->GetMilliseconds();
    if (IsDying() || now >= deadline) return;
    fWaitCond.wait_for(lock, std::chrono::milliseconds(std::min<sLONG8>(deadline - now, 100)));
  }
}

void VTask::WaitForMessageQueueChange(sLONG stamp, sLONG timeoutMs) {
  if (this != GetCurrent()) return;
  _WaitQueueChange(stamp, timeoutMs < 0 ? -1 : VTaskMgr::Get()->GetMilliseconds() + timeoutMs);
}

VIndex VTask::ExecuteMessages(bool idle) {
  if (this != GetCurrent()) return 0;
  VTaskMgr* mgr = VTaskMgr::Get();
  size_t limit = idle ? size_t(-1) : fQueue->CountReadyMessages(mgr->GetMilliseconds());
  VIndex count = 0;
  while (size_t(count) < limit) {
    VMessageQueueItem* item = fQueue->RetainNextReadyMessage(mgr->GetMilliseconds());
    if (!item) break;
    item->ExecuteFromQueue(this);
    item->Release();
    ++count;
  }
  return count;
}

bool VTask::ExecuteMessagesWithTimeout(sLONG timeoutMs) {
  if (this != GetCurrent()) return false;
  VTaskMgr* mgr = VTaskMgr::Get();
  sLONG8 deadline = mgr->GetMilliseconds() + std::max<sLONG>(timeoutMs, 0);
  sLONG signals = fQueue->GetSignalCount();
  for (;;) {
    sLONG stamp = fQueue->GetStamp();
    if (ExecuteMessages(false) > 0) return true;
    if (IsDying() || fQueue->GetSignalCount() != signals) return false;
    if (mgr->GetMilliseconds() >= deadline) return false;
    _WaitQueueChange(stamp, EarlierDeadline(deadline, fQueue->GetNextDueTime()));
  }
}

bool VTask::WaitAndExecuteMessages(sLONG timeoutMs) {
  if (this != GetCurrent()) return false;
  VTaskMgr* mgr = VTaskMgr::Get();
  sLONG8 deadline = timeoutMs < 0 ? -1 : mgr->GetMilliseconds() + timeoutMs;
  sLONG signals = fQueue->GetSignalCount();
  for (;;) {
    sLONG stamp = fQueue->GetStamp();
    ExecuteMessages(false);
    if (IsDying() || fQueue->GetSignalCount() != signals) return false;
    if (deadline >= 0 && mgr->GetMilliseconds() >= deadline) return true;
    _WaitQueueChange(stamp, EarlierDeadline(deadline, fQueue->GetNextDueTime()));
  }
}

bool VTask::Sleep(sLONG ms) {
  VTask* task = GetCurrent();
  if (ms <= 0) {
    VTaskMgr::Get()->YieldNow();
    return !task->IsDying();
  }
  task->_WaitKilledOrDeadline(VTaskMgr::Get()->GetMilliseconds() + ms);
  return !task->IsDying();
}

void VTask::SetData(VTaskDataKey key, void* data) {
  if (key >= 0 && key < kMaxDataKeys) fData[key].store(data, std::memory_order_release);
}

void* VTask::GetData(VTaskDataKey key) const {
  return key >= 0 && key < kMaxDataKeys ? fData[key].load(std::memory_order_acquire) : nullptr;
}

void VTask::PushError(VErrorBase* error) {
  if (!error) return;
  error->Retain();
  PushErrorAndRelease(error);
}

VError VTask::GetLastError() { return vkit::GetLastError(); }

}  // namespace vkit
