#include "app/processes/VQ7TaskManager.h"

#include <algorithm>

#include "app/processes/IQ7DatabaseApplication.h"
#include "app/processes/Q7LaunchProcesses.h"
#include "app/processes/Q7SchedulerGlobals.h"
#include "app/processes/VQ7ProcessGlobals.h"
#include "app/processes/VQ7Scheduler.h"
#include "app/processes/VQ7Worker.h"
#include "platform/bedrock/tasks/StLocker.h"
#include "platform/bedrock/tasks/VTaskMgr.h"

namespace q7 {

using namespace vkit;

namespace {
std::atomic<VQ7TaskManager*> sManager{nullptr};
using StTableLock = StLocker<VCriticalSection>;
}  // namespace

VTaskDataKey VQ7TaskManager::GetTaskDataKey() {
  static const VTaskDataKey sKey = VTaskMgr::Get()->CreateDataKey(nullptr);
  return sKey;
}

VQ7TaskManager::VQ7TaskManager() : fTable(1), fWorkers(10) { GetTaskDataKey(); }

VQ7TaskManager::~VQ7TaskManager() = default;

VQ7TaskManager* VQ7TaskManager::Get() { return sManager.load(std::memory_order_acquire); }
void VQ7TaskManager::SetInstance(VQ7TaskManager* manager) { sManager.store(manager, std::memory_order_release); }

VQ7TaskConcrete* VQ7TaskManager::GetCurrentTask() {
  return static_cast<VQ7TaskConcrete*>(VTask::GetCurrent()->GetData(GetTaskDataKey()));
}

// ---- creating processes

VRefPtr<VQ7TaskConcrete> VQ7TaskManager::CreateTask(VQ7Task::Body body, size_t stackSize, const VString& name,
                                                    taskusertype type, VTaskStartupOptions* options,
                                                    IRefCountable* token, IRefCountable* parameter,
                                                    VQ7Worker* worker, uLONG* outUniqueID) {
  if (outUniqueID) *outUniqueID = 0;
  uLONG flags = options ? options->GetFlags() : 0;
  bool preemptive = (flags & kStartFlag_Preemptive) != 0;
  VQ7Scheduler* scheduler = VQ7Scheduler::Get();
  if (!preemptive && !scheduler) return {};  // no scheduler to run a fiber
  if (stackSize == 0) stackSize = GetStackSizeFromTaskType(type);

  sWORD resFile = applres;
  if (!preemptive && (flags & kStartFlag_NoResourceFile)) {
    resFile = -1;
  } else if (application) {
    if (VRefPtr<IQ7DatabaseApplication> database = IQ7DatabaseApplication::RetainRunning())
      resFile = database->GetLastResourceFile();
  }

  VRefPtr<VQ7TaskConcrete> process;
  sLONG number;
  {
    StTableLock lock(&fTableLock);
    _PurgeDeadTasks();
    number = 1;
    while (size_t(number) < fTable.size() && fTable[size_t(number)]) ++number;
    if (size_t(number) == fTable.size()) fTable.emplace_back();
    auto task = AdoptRef(new VTask(name, preemptive ? eTaskKindPreemptive : eTaskKindFiber,
                                   [this](VTask* t) -> sLONG {
                                     _TaskQ7Proc(t);
                                     return 0;
                                   },
                                   // At least the task manager's default, which the language
                                   // raises to hold its deepest nesting of calls.
                                   std::max(stackSize + stackSize / 2 + 131072,
                                            VTaskMgr::Get()->GetDefaultStackSize())));
    task->SetKind(kQ7TaskKindTag, number);
    process = AdoptRef(new VQ7TaskConcrete(number, task.Get(), std::move(body), type, token, options, parameter, worker));
    fTable[size_t(number)] = process;
  }

  if (preemptive)
    process->GetTask()->Run();
  else
    scheduler->CreateProcess(number, process->GetTask(), 1, resFile);

  if (flags & kStartFlag_WaitForStart) {
    VTask* self = VTask::GetCurrent();
    // A task that could not start never leaves state 0: its death ends the wait too.
    while (process->GetStartState() == kStartState_Starting && !process->IsDead()) {
      self->ExecuteMessagesWithTimeout(500);
      // A dying creator (a worker's process handing its messages on) no longer waits for
      // messages: it yields so that the new process gets to start.
      if (self->IsDying()) VTaskMgr::Get()->YieldNow();
    }
    if (process->GetStartState() != kStartState_Running && process->GetStartState() != kStartState_Finished) {
      StTableLock lock(&fTableLock);
      if (size_t(number) < fTable.size() && fTable[size_t(number)] == process) fTable[size_t(number)].Clear();
      return {};
    }
  }
  if (outUniqueID) *outUniqueID = process->GetUniqueID();
  return process;
}

void VQ7TaskManager::_PurgeDeadTasks() {
  while (fTable.size() > 1 && (!fTable.back() || fTable.back()->IsDead())) fTable.pop_back();
  for (size_t n = fTable.size(); n-- > 1;)
    if (fTable[n] && fTable[n]->IsDead()) _ForgetDead(sLONG(n));
}

void VQ7TaskManager::_ForgetDead(sLONG number) {
  if (fDeadNames.size() <= size_t(number)) fDeadNames.resize(size_t(number) + 1);
  fDeadNames[size_t(number)] = fTable[size_t(number)]->GetTask()->GetName();
  fTable[size_t(number)].Clear();
}

void VQ7TaskManager::_TaskQ7Proc(VTask* task) {
  VRefPtr<VQ7TaskConcrete> process;
  {
    StTableLock lock(&fTableLock);
    sLONG number = task->GetKindData();
    if (number > 0 && size_t(number) < fTable.size() && fTable[size_t(number)] &&
        fTable[size_t(number)]->GetTask() == task)
      process = fTable[size_t(number)];
  }
  if (!process) return;
  task->SetData(GetTaskDataKey(), process.Get());
  if (task->IsFiber()) {
    erreure = 0;
    escape = 0;
    curtu = process.Get();
  } else {
    process->NoteThreadClock();
    SetCurrentThreadProcessNumber(process->GetProcessNumber());
  }
  TaskQ7Proc(process.Get());
  process->Close();
  if (VRefPtr<VQ7Worker> worker = process->RetainWorker()) {
    bool forget = false;
    worker->TaskWillDie(process.Get(), forget);
    if (forget) UnregisterWorker(worker.Get());
  }
  if (!task->IsFiber()) SetCurrentThreadProcessNumber(kNoProcess);
}

// ---- queries

VRefPtr<VQ7TaskConcrete> VQ7TaskManager::GetTask(sLONG number) {
  StTableLock lock(&fTableLock);
  if (number <= 0 || size_t(number) >= fTable.size() || !fTable[size_t(number)]) return {};
  if (fTable[size_t(number)]->IsDead()) {
    _ForgetDead(number);
    return {};
  }
  return fTable[size_t(number)];
}

VString VQ7TaskManager::GetTaskName(sLONG number) {
  StTableLock lock(&fTableLock);
  if (number <= 0) return VString();
  if (size_t(number) < fTable.size() && fTable[size_t(number)]) return fTable[size_t(number)]->GetTask()->GetName();
  if (size_t(number) < fDeadNames.size()) return fDeadNames[size_t(number)];
  return VString();
}

bool VQ7TaskManager::IsValidPID(sLONG number) {
  StTableLock lock(&fTableLock);
  return number > 0 && size_t(number) < fTable.size() && fTable[size_t(number)];
}

sLONG VQ7TaskManager::GetGreatestPID() {
  StTableLock lock(&fTableLock);
  return sLONG(fTable.size()) - 1;
}

bool VQ7TaskManager::HasActiveTasks() { return CountActiveTasks() > 0; }

sLONG VQ7TaskManager::CountActiveTasks() {
  StTableLock lock(&fTableLock);
  sLONG count = 0;
  for (auto& process : fTable)
    if (process && !process->IsDead()) ++count;
  return count;
}

VRefPtr<IRefCountable> VQ7TaskManager::RetainFirstLoginToken() {
  // Reads the live processes without forgetting the dead ones: asking for a token must not
  // change which names are kept.
  StTableLock lock(&fTableLock);
  for (auto& process : fTable)
    if (process && !process->IsDead())
      if (VRefPtr<IRefCountable> token = process->GetLoginToken()) return token;
  return {};
}

// ---- requests

void VQ7TaskManager::SleepTask(sLONG number, sLONG ms) {
  if (ms <= 0) return;
  VQ7TaskConcrete* current = GetCurrentTask();
  if (current && current->GetProcessNumber() == number) {
    current->FreezeOrSleep(ms);
    return;
  }
  VRefPtr<VQ7TaskConcrete> process = GetTask(number);
  if (!process) return;
  process->AskToSleep(ms);
  sLONG state = process->GetTask()->GetUserState();
  if (state == kUserState_Sleeping || state == kUserState_Frozen) process->GetTask()->SetMessageQueueEvent();
}

void VQ7TaskManager::FreezeTask(sLONG number) {
  VQ7TaskConcrete* current = GetCurrentTask();
  if (current && current->GetProcessNumber() == number) {
    current->FreezeOrSleep(0);
    return;
  }
  if (VRefPtr<VQ7TaskConcrete> process = GetTask(number)) process->AskToFreeze();
}

void VQ7TaskManager::AwakeTask(sLONG number) {
  VQ7TaskConcrete* current = GetCurrentTask();
  if (current && current->GetProcessNumber() == number) return;
  if (VRefPtr<VQ7TaskConcrete> process = GetTask(number)) process->GetTask()->SetMessageQueueEvent();
}

// ---- workers

void VQ7TaskManager::RegisterWorker(VQ7Worker* worker) {
  if (!worker) return;
  StTableLock lock(&fWorkerLock);
  auto [it, inserted] = fWorkers.try_emplace(worker->GetName().Std(), worker);
  if (!inserted && it->second.Get() != worker && it->second->CanRecycle()) it->second.Set(worker);
}

void VQ7TaskManager::UnregisterWorker(VQ7Worker* worker) {
  if (!worker) return;
  VRefPtr<VQ7Worker> removed;  // released outside the lock
  StTableLock lock(&fWorkerLock);
  auto it = fWorkers.find(worker->GetName().Std());
  if (it != fWorkers.end() && it->second.Get() == worker) {
    removed = std::move(it->second);
    fWorkers.erase(it);
  }
}

VRefPtr<VQ7Worker> VQ7TaskManager::RetainWorker(const VString& name) {
  StTableLock lock(&fWorkerLock);
  auto it = fWorkers.find(name.Std());
  return it == fWorkers.end() ? VRefPtr<VQ7Worker>() : it->second;
}

VRefPtr<VQ7Worker> VQ7TaskManager::RetainWorkerOrCreatePersistent(const VString& name, IQ7MethodInfo* method) {
  StTableLock lock(&fWorkerLock);
  auto it = fWorkers.find(name.Std());
  if (it != fWorkers.end()) return it->second;
  if (!method || name.IsNullOrEmpty()) return {};
  auto worker = AdoptRef(new VQ7Worker(name, method, true, nullptr));
  fWorkers.emplace(name.Std(), worker);
  return worker;
}

VRefPtr<VQ7Worker> VQ7TaskManager::CreatePrivateWorker(const VString& name, IQ7MethodInfo* method,
                                                       IRefCountable* remoteUser) {
  return AdoptRef(new VQ7Worker(name, method, false, remoteUser));
}

VRefPtr<VQ7Worker> VQ7TaskManager::CreateVolatileWorkerForTask(VQ7Task* process) {
  if (!process) return {};
  auto worker = AdoptRef(new VQ7Worker(static_cast<VQ7TaskConcrete*>(process)));
  RegisterWorker(worker.Get());
  return worker;
}

void VQ7TaskManager::ForgetAllWorkers() {
  std::unordered_map<std::u16string, VRefPtr<VQ7Worker>> workers;
  {
    StTableLock lock(&fWorkerLock);
    workers.swap(fWorkers);
  }
}

// ---- free functions

VQ7TaskConcrete* GetCurrentQ7Task() { return VQ7TaskManager::Get() ? VQ7TaskManager::GetCurrentTask() : nullptr; }

VRefPtr<VQ7TaskConcrete> GetQ7Task(sLONG number) {
  VQ7TaskManager* manager = VQ7TaskManager::Get();
  return manager ? manager->GetTask(number) : VRefPtr<VQ7TaskConcrete>();
}

bool IsValidTaskID(sLONG number) {
  VQ7TaskManager* manager = VQ7TaskManager::Get();
  return manager && manager->IsValidPID(number);
}

sLONG GetGreatestQ7TaskID() {
  VQ7TaskManager* manager = VQ7TaskManager::Get();
  return manager ? manager->GetGreatestPID() : 0;
}

bool HasActiveQ7Tasks() {
  VQ7TaskManager* manager = VQ7TaskManager::Get();
  return manager && manager->HasActiveTasks();
}

sLONG CountActiveQ7Tasks() {
  VQ7TaskManager* manager = VQ7TaskManager::Get();
  return manager ? manager->CountActiveTasks() : 0;
}

void GetTaskName(sLONG number, VString& outName) {
  VQ7TaskManager* manager = VQ7TaskManager::Get();
  outName = manager ? manager->GetTaskName(number) : VString();
}

sLONG GetProcessNumberOfTask(const VTask* task) {
  if (!task) return -1;
  if (task->IsMain()) return 0;
  if (task->GetKindTag() == kQ7TaskKindTag) return task->GetKindData();
  return -1;
}

VRefPtr<IRefCountable> RetainCurrentLoginToken() {
  if (VQ7TaskConcrete* current = GetCurrentQ7Task())
    if (VRefPtr<IRefCountable> token = current->GetLoginToken()) return token;
  VQ7TaskManager* manager = VQ7TaskManager::Get();
  return manager ? manager->RetainFirstLoginToken() : VRefPtr<IRefCountable>();
}

}  // namespace q7
