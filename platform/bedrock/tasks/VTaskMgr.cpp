#include "platform/bedrock/tasks/VTaskMgr.h"

#include <pthread.h>

#include <algorithm>
#include <utility>
#include <chrono>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/tasks/VDefaultFiberScheduler.h"
#include "platform/bedrock/tasks/VRunLoop.h"
#include "platform/bedrock/tasks/VTaskErrors.h"
#include "platform/bedrock/tasks/VTaskFiber.h"

namespace vkit {

namespace ctx = boost::context;

namespace {

// The task running on this thread; on the main thread it changes at every fiber switch.
thread_local VTask* tCurrentTask = nullptr;
// The task that just switched away, for the code that runs once the switch lands.
thread_local VTask* tSwitchFrom = nullptr;
#if defined(Q7_FIBER_TSAN)
thread_local bool tTsanSwitchPending = false;
#endif

class VSteadyClock : public IClock {
 public:
  sLONG8 GetMilliseconds() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};
VSteadyClock gSteadyClock;


// The main task is made before main() runs, on the thread that runs main().
[[maybe_unused]] const bool gMainTaskMade = (VTaskMgr::Get(), true);

}  // namespace

// A thread the toolbox did not start keeps its adopted task until it ends.
struct VTaskMgr::StAdoptedTask {
  VTask* fTask = nullptr;
  ~StAdoptedTask() {
    if (fTask) VTaskMgr::Get()->_ReleaseAdopted(std::exchange(fTask, nullptr));
  }
};
namespace {
thread_local VTaskMgr::StAdoptedTask tAdopted;
}  // namespace

VTask* VTask::GetCurrent() {
  if (VTask* task = tCurrentTask) return task;
  return VTaskMgr::Get()->_AdoptCurrentThread();
}

VTask* VTask::GetMain() { return VTaskMgr::Get()->GetMainTask(); }

VTaskMgr* VTaskMgr::Get() {
  // Never destroyed: tasks may still run while static objects go away at exit.
  static VTaskMgr* sManager = new VTaskMgr;
  return sManager;
}

VTaskMgr::VTaskMgr()
    : fMainThreadID(std::this_thread::get_id()), fDefaultScheduler(new VDefaultFiberScheduler), fClock(&gSteadyClock) {
  fMainTask = AdoptRef(new VTask(VTask::MainTag{}, false));
  tCurrentTask = fMainTask.Get();
  VErrorTaskContext::SetCurrent(fMainTask->fErrorContext);
  fRing.push_back(fMainTask.Get());
}

VTask* VTaskMgr::_AdoptCurrentThread() {
  auto* task = new VTask(VTask::MainTag{}, true);
  tAdopted.fTask = task;
  tCurrentTask = task;
  VErrorTaskContext::SetCurrent(task->fErrorContext);
  return task;
}

void VTaskMgr::_ReleaseAdopted(VTask* task) {
  task->_Die();
  tCurrentTask = nullptr;
  VErrorTaskContext::SetCurrent(nullptr);
  task->Release();
}

// ---- starting and ending tasks

VError VTaskMgr::_Start(VTask* task) {
  _Register(task);
  if (task->IsFiber()) {
    {
      std::lock_guard lock(fTasksMutex);
      fRing.push_back(task);
    }
    if (!IsMainThread()) _WakeMainThread();
    return VE_OK;
  }
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, task->fStackSize);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  task->Retain();  // the thread's reference, released when it ends
  pthread_t thread;
  int rc = pthread_create(&thread, &attr, _ThreadMain, task);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    task->_Die();
    _Unregister(task);
    task->Release();
    return ThrowError(VE_TASK_CANNOT_START);
  }
  return VE_OK;
}

void* VTaskMgr::_ThreadMain(void* arg) {
  auto* task = static_cast<VTask*>(arg);
  tCurrentTask = task;
  VErrorTaskContext::SetCurrent(task->fErrorContext);
  task->_ExecuteBody();
  task->_Die();
  Get()->_Unregister(task);
  VErrorTaskContext::SetCurrent(nullptr);
  tCurrentTask = nullptr;
  task->Release();
  return nullptr;
}

void VTaskMgr::_Register(VTask* task) {
  std::lock_guard lock(fTasksMutex);
  fTasks.emplace_back(task);
}

void VTaskMgr::_Unregister(VTask* task) {
  VRefPtr<VTask> last;  // released outside the lock
  std::lock_guard lock(fTasksMutex);
  fRing.erase(std::remove(fRing.begin(), fRing.end(), task), fRing.end());
  auto it = std::find_if(fTasks.begin(), fTasks.end(), [task](const VRefPtr<VTask>& t) { return t.Get() == task; });
  if (it != fTasks.end()) {
    last = std::move(*it);
    fTasks.erase(it);
  }
}

std::vector<VRefPtr<VTask>> VTaskMgr::GetTasks() const {
  std::lock_guard lock(fTasksMutex);
  std::vector<VRefPtr<VTask>> tasks;
  tasks.reserve(fTasks.size() + 1);
  tasks.push_back(fMainTask);
  for (auto& t : fTasks)
    if (t->GetState() != TS_DEAD) tasks.push_back(t);  // dead ones leave the list a moment later
  return tasks;
}

VRefPtr<VTask> VTaskMgr::RetainTaskByID(sLONG id) const {
  for (auto& t : GetTasks())
    if (t->GetID() == id) return t;
  return VRefPtr<VTask>();
}

bool VTaskMgr::KillAllTasks(sLONG timeoutMs) {
  VTask* self = VTask::GetCurrent();
  std::vector<VRefPtr<VTask>> tasks = GetTasks();
  for (auto& t : tasks)
    if (!t->IsMain() && t.Get() != self) t->Kill();
  sLONG8 deadline = GetMilliseconds() + std::max<sLONG>(timeoutMs, 0);
  bool allDead = true;
  for (auto& t : tasks) {
    if (t->IsMain() || t.Get() == self) continue;
    sLONG left = sLONG(std::max<sLONG8>(deadline - GetMilliseconds(), 0));
    if (!t->WaitForDeath(left)) allDead = false;
  }
  return allDead;
}

// ---- task data

VTaskDataKey VTaskMgr::CreateDataKey(VTaskDataKeyDestructor destructor) {
  std::lock_guard lock(fKeysMutex);
  if (fKeyCount >= VTask::kMaxDataKeys) {
    ThrowError(VE_TASK_NO_MORE_KEYS);
    return -1;
  }
  fKeyDestructors[fKeyCount] = destructor;
  return fKeyCount++;
}

void VTaskMgr::_RunDataDestructors(VTask* task) {
  VTaskDataKeyDestructor destructors[VTask::kMaxDataKeys];
  sLONG count;
  {
    std::lock_guard lock(fKeysMutex);
    count = fKeyCount;
    std::copy(fKeyDestructors, fKeyDestructors + count, destructors);
  }
  for (sLONG key = 0; key < count; ++key) {
    void* data = task->fData[key].exchange(nullptr);
    if (data && destructors[key]) destructors[key](data);
  }
}

// ---- the fiber scheduler

void VTaskMgr::SetFiberScheduler(IFiberScheduler* scheduler) {
  if (scheduler == fDefaultScheduler) scheduler = nullptr;
  if (scheduler) scheduler->Retain();
  IFiberScheduler* old;
  {
    std::lock_guard lock(fSchedulerMutex);
    old = fAppScheduler.exchange(scheduler);
  }
  if (old) old->Release();
}

IFiberScheduler* VTaskMgr::RetainFiberScheduler() const {
  std::lock_guard lock(fSchedulerMutex);
  IFiberScheduler* scheduler = fAppScheduler.load();
  if (!scheduler) scheduler = fDefaultScheduler;
  scheduler->Retain();
  return scheduler;
}

namespace {
// Holds the scheduler for one call, so that replacing it meanwhile does not free it under us.
struct StScheduler {
  explicit StScheduler(const VTaskMgr* mgr) : f(mgr->RetainFiberScheduler()) {}
  ~StScheduler() { f->Release(); }
  IFiberScheduler* operator->() const { return f; }
  IFiberScheduler* f;
};
}  // namespace

void VTaskMgr::Yield() {
  if (!IsMainThread()) {
    std::this_thread::yield();
    return;
  }
  StScheduler(this)->Yield();
}

void VTaskMgr::YieldNow() {
  if (!IsMainThread()) {
    std::this_thread::yield();
    return;
  }
  StScheduler(this)->YieldNow();
}

void VTaskMgr::WaitFlag(sLONG* flag, sLONG value, sLONG timeoutMs) {
  if (std::atomic_ref<sLONG>(*flag).load() != value) return;
  if (IsMainThread()) {
    StScheduler scheduler(this);
    if (timeoutMs < 0)
      scheduler->WaitFlag(flag, value);
    else
      scheduler->WaitFlagWithTimeout(flag, value, timeoutMs);
    return;
  }
  sLONG8 deadline = timeoutMs < 0 ? -1 : GetMilliseconds() + timeoutMs;
  while (std::atomic_ref<sLONG>(*flag).load() == value && (deadline < 0 || GetMilliseconds() < deadline))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void VTaskMgr::SetSystemEventPolling(bool on) { StScheduler(this)->SetSystemEventPolling(on); }
void VTaskMgr::WakeUpSystemEventPolling() { StScheduler(this)->WakeUpSystemEventPolling(); }
void VTaskMgr::PollAndExecuteUpdateEvent() { StScheduler(this)->PollAndExecuteUpdateEvent(); }
void VTaskMgr::SetDirectUpdate(bool allow) { StScheduler(this)->SetDirectUpdate(allow); }
void VTaskMgr::SetSystemCallCFRunloop(bool on) { StScheduler(this)->SetSystemCallCFRunloop(on); }
bool VTaskMgr::ExecuteInProcess0() { return StScheduler(this)->ExecuteInProcess0(); }
void VTaskMgr::SetDirectUpdateAllowedEvenIfWaitingForFlag(bool allow) {
  StScheduler(this)->SetDirectUpdateAllowedEvenIfWaitingForFlag(allow);
}

void VTaskMgr::_WakeMainThread() {
  VRunLoop::WakeUp();
  IFiberScheduler* app = nullptr;
  {
    std::lock_guard lock(fSchedulerMutex);
    app = fAppScheduler.load();
    if (app) app->Retain();
  }
  if (app) {
    app->WakeUpSystemEventPolling();
    app->Release();
  }
}

VTask* VTaskMgr::_NextReadyInRing(VTask* from) {
  std::lock_guard lock(fTasksMutex);
  size_t n = fRing.size();
  size_t at = size_t(std::find(fRing.begin(), fRing.end(), from) - fRing.begin());
  if (at == n) at = n - 1;
  sLONG8 now = -1;
  for (size_t k = 1; k < n; ++k) {
    VTask* t = fRing[(at + k) % n];
    if (t == from || t->GetState() == TS_DEAD) continue;
    VTaskFiber* f = t->fFiber.get();
    if (!f->fWaitFlag || std::atomic_ref<sLONG>(*f->fWaitFlag).load() != f->fWaitValue) return t;
    if (f->fWaitDeadline >= 0) {
      if (now < 0) now = GetMilliseconds();
      if (now >= f->fWaitDeadline) return t;
    }
  }
  return nullptr;
}

// ---- fiber switching

bool VTaskMgr::YieldToFiber(VTask* target) {
  if (!target || !IsMainThread()) return false;
  VTask* from = VTask::GetCurrent();
  if (target == from) return true;
  if (!target->RunsOnMainThread() || target->GetState() == TS_DEAD) return false;
  if (!target->IsMain() && !target->fRunCalled.load()) return false;
  if (!target->fFiber->fStarted && !_StartFiber(target)) return false;
  _SwitchTo(from, target);
  return true;
}

void VTaskMgr::FiberStoppedBeingScheduled(VTask* fiber) {
  // A dead fiber leaves the round robin when it switches away for the last time; nothing is
  // left to do here.
}

bool VTaskMgr::_StartFiber(VTask* fiber) {
  VTaskFiber* f = fiber->fFiber.get();
  try {
    f->fContext = ctx::fiber(std::allocator_arg, VRecordingStackAllocator(f, fiber->fStackSize),
                             [fiber](ctx::fiber&&) -> ctx::fiber {
                               _AfterSwitch();
                               fiber->_ExecuteBody();
                               fiber->_Die();
                               // A fiber ends by switching to the main task for good; the main
                               // task reaps it once there.
                               VTask* main = Get()->fMainTask.Get();
                               VTaskFiber* mf = main->fFiber.get();
                               tSwitchFrom = fiber;
                               tCurrentTask = main;
                               VErrorTaskContext::SetCurrent(main->fErrorContext);
#if defined(Q7_FIBER_ASAN)
                               __sanitizer_start_switch_fiber(nullptr, mf->fStackBottom, mf->fStackSize);
#endif
#if defined(Q7_FIBER_TSAN)
                               // The frames still to return from here belong to this fiber:
                               // the main task tells ThreadSanitizer once it has landed.
                               tTsanSwitchPending = true;
#endif
                               return std::move(mf->fContext);
                             });
  } catch (...) {
    fiber->_Die();
    _Unregister(fiber);
    return false;
  }
#if defined(Q7_FIBER_TSAN)
  f->fTsanFiber = __tsan_create_fiber(0);
#endif
  f->fStarted = true;
  return true;
}

void VTaskMgr::_SwitchTo(VTask* from, VTask* to) {
  VTaskFiber* ff = from->fFiber.get();
  VTaskFiber* tf = to->fFiber.get();
  tSwitchFrom = from;
  tCurrentTask = to;
  VErrorTaskContext::SetCurrent(to->fErrorContext);
#if defined(Q7_FIBER_ASAN)
  __sanitizer_start_switch_fiber(&ff->fAsanFakeStack, tf->fStackBottom, tf->fStackSize);
#endif
#if defined(Q7_FIBER_TSAN)
  __tsan_switch_to_fiber(tf->fTsanFiber, 0);
#endif
  ctx::fiber target = std::move(tf->fContext);
  // The switched-to side stores our continuation before it goes on.
  ctx::fiber back = std::move(target).resume_with([ff](ctx::fiber&& caller) {
    ff->fContext = std::move(caller);
    return ctx::fiber();
  });
#if defined(Q7_FIBER_TSAN)
  // Landed here from a fiber that ended: switch in this frame, so that the call stacks
  // ThreadSanitizer keeps for the two fibers stay balanced.
  if (tTsanSwitchPending) {
    tTsanSwitchPending = false;
    __tsan_switch_to_fiber(tCurrentTask->fFiber->fTsanFiber, 0);
  }
#endif
  _AfterSwitch();
}

void VTaskMgr::_AfterSwitch() {
  VTask* current = tCurrentTask;
  VTask* previous = tSwitchFrom;
  tSwitchFrom = nullptr;
#if defined(Q7_FIBER_ASAN)
  const void* bottom = nullptr;
  size_t size = 0;
  __sanitizer_finish_switch_fiber(current->fFiber->fAsanFakeStack, &bottom, &size);
  if (previous && !previous->fFiber->fStackBottom) {
    previous->fFiber->fStackBottom = bottom;  // the main task's stack, learnt at its first switch
    previous->fFiber->fStackSize = size;
  }
#else
  (void)current;
#endif
  if (previous && previous->IsFiber() && previous->GetState() == TS_DEAD) {
#if defined(Q7_FIBER_TSAN)
    __tsan_destroy_fiber(previous->fFiber->fTsanFiber);
    previous->fFiber->fTsanFiber = nullptr;
#endif
    Get()->_Unregister(previous);
  }
}

// ---- stacks and clock

void VTaskMgr::SetDefaultStackSize(size_t size) {
  fDefaultStackSize.store(std::clamp(size, kMinStackSize, kMaxStackSize));
}

size_t VTaskMgr::GetCurrentFreeStackSize() const {
  auto sp = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  VTask* task = tCurrentTask;
  if (task && task->IsFiber() && task->fFiber->fStackBottom) {
    auto low = reinterpret_cast<uintptr_t>(task->fFiber->fStackBottom);
    if (sp > low && sp <= low + task->fFiber->fStackSize) return sp - low;
  }
  // A thread's own stack: asked once per thread (it reads /proc on the main thread).
  thread_local uintptr_t tLow = 0, tHigh = 0;
  if (!tHigh) {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
      void* addr = nullptr;
      size_t size = 0;
      pthread_attr_getstack(&attr, &addr, &size);
      pthread_attr_destroy(&attr);
      tLow = reinterpret_cast<uintptr_t>(addr);
      tHigh = tLow + size;
    }
  }
  return sp > tLow && sp <= tHigh ? sp - tLow : 0;
}

void VTaskMgr::SetClock(IClock* clock) {
  fClock.store(clock ? clock : &gSteadyClock, std::memory_order_release);
  VRunLoop::WakeUp();
}

}  // namespace vkit
