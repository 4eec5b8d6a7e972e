#include "app/processes/Q7ProcessQueries.h"

#include <pthread.h>
#include <time.h>

#include "app/processes/IQ7WindowServices.h"
#include "app/processes/Q7MainLoop.h"
#include "app/processes/VQ7Scheduler.h"
#include "app/processes/VQ7TaskManager.h"
#include "platform/bedrock/json/VJSONObject.h"
#include "platform/bedrock/tasks/VRunLoop.h"
#include "platform/bedrock/tasks/VTaskMgr.h"

namespace q7 {

using namespace vkit;

namespace {

std::atomic<bool> sHasMainClock{false};
std::atomic<sLONG> sMainClock{0};

taskusertype TypeFromKindTag(const VTask* task) {
  static const struct {
    const char* fTag;
    sLONG fType;
  } kTypes[] = {{"DBQC", -49}, {"DBQF", -46}, {"DBQG", -47}, {"DBQI", -45}, {"DBQL", -51}, {"DBQM", -50},
                {"DBQU", -48}, {"HTLF", -58}, {"HTLS", -56}, {"HTTP", -55}, {"LOGG", -57}, {"SNET", -43},
                {"SNSM", -44}, {"SQLL", -54}, {"SQLN", -53}, {"SQLS", -52}, {"WKPL", -41}, {"WKPS", -42}};
  OsType tag = task->GetKindTag();
  for (const auto& entry : kTypes) {
    const char* t = entry.fTag;
    if (tag == ((OsType(uint8_t(t[0])) << 24) | (OsType(uint8_t(t[1])) << 16) | (OsType(uint8_t(t[2])) << 8) |
                OsType(uint8_t(t[3]))))
      return entry.fType;
  }
  return task->IsMain() ? -39 : -40;
}

double MainThreadCPUSeconds() {
  if (!sHasMainClock.load()) return 0;
  timespec ts;
  if (clock_gettime(clockid_t(sMainClock.load()), &ts) != 0) return 0;
  return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

}  // namespace

void NoteMainThreadClock() {
  if (!VTaskMgr::Get()->IsMainThread()) return;
  clockid_t clock;
  if (pthread_getcpuclockid(pthread_self(), &clock) != 0) return;
  sMainClock.store(sLONG(clock));
  sHasMainClock.store(true);
}

sLONG FindQ7TaskByName(const VString& name) {
  sLONG greatest = GetGreatestQ7TaskID();
  for (sLONG n = 1; n <= greatest; ++n)
    if (VRefPtr<VQ7TaskConcrete> process = GetQ7Task(n))
      if (process->GetTask()->GetName().EqualToString_Like(name, false)) return n;
  return 0;
}

taskusertype getprocesstype(sLONG number) {
  VRefPtr<VQ7TaskConcrete> process = GetQ7Task(number);
  return process ? process->GetType() : 0;
}

void settasktype(sLONG number, taskusertype type) {
  if (VRefPtr<VQ7TaskConcrete> process = GetQ7Task(number)) process->SetType(type);
}

VRefPtr<VQ7TaskConcrete> GetTaskuserForTask(const VTask* task) {
  sLONG number = GetProcessNumberOfTask(task);
  if (number <= 0) return {};
  VRefPtr<VQ7TaskConcrete> process = GetQ7Task(number);
  return process && process->GetTask() == task ? process : VRefPtr<VQ7TaskConcrete>();
}

VRefPtr<VQ7TaskConcrete> GetTaskuserForIndexAndID(sLONG number, uLONG uniqueID) {
  VRefPtr<VQ7TaskConcrete> process = GetQ7Task(number);
  if (process && process->GetUniqueID() == uniqueID && process->GetStartState() == kStartState_Running) return process;
  return {};
}

bool UserCanKillTask(taskusertype type) {
  switch (type) {
    case -25: case -24: case -13: case -9: case -5: case -4: case -2: case -1: case 5:
      return false;
    default:
      return true;
  }
}

sWORD CountUserProcesses() {
  sWORD count = 0;
  sLONG greatest = GetGreatestQ7TaskID();
  for (sLONG n = 1; n <= greatest; ++n)
    if (VRefPtr<VQ7TaskConcrete> process = GetQ7Task(n)) {
      taskusertype type = process->GetType();
      if (type != -31 && type != -25 && type != -15) ++count;
    }
  return count;
}

void WaitTaskTermination(sLONG number, uLONG uniqueID) {
  VRefPtr<VQ7TaskConcrete> process = GetQ7Task(number);
  if (!process || process->GetUniqueID() != uniqueID) return;
  VTask* self = VTask::GetCurrent();
  while (!process->IsDead()) {
    if (self->IsMain()) {
      scanprocess(true, true);
      VQ7Scheduler* scheduler = VQ7Scheduler::Get();
      sLONG8 until = VQ7Scheduler::_Now() + 16;
      if (!process->IsDead() && scheduler && !scheduler->_IsBusy(until, true)) VRunLoop::WaitForWakeUp(16);
    } else {
      self->ExecuteMessages(false);
      VTaskMgr::Get()->YieldNow();
      if (!self->IsFiber()) process->GetTask()->WaitForDeath(10);
    }
  }
}

sWORD HideQ7Task(sLONG number) {
  if (number <= 1) return 0;
  VRefPtr<VQ7TaskConcrete> process = GetQ7Task(number);
  if (!process) return 0;
  IQ7WindowServices* windows = IQ7WindowServices::Get();
  sWORD result = windows ? windows->HideProcessWindows(number) : 0;
  if (result == 0) process->SetHidden(true);
  return result;
}

void ShowQ7Task(sLONG number) {
  VRefPtr<VQ7TaskConcrete> process = GetQ7Task(number);
  if (!process) return;
  process->SetHidden(false);
  if (IQ7WindowServices* windows = IQ7WindowServices::Get()) windows->ShowProcessWindows(number);
}

void BringQ7TaskToFront(sLONG number, IQ7Database*) {
  VRefPtr<VQ7TaskConcrete> process = GetQ7Task(number);
  if (!process || process->IsHidden()) return;
  if (IQ7WindowServices* windows = IQ7WindowServices::Get()) windows->BringProcessWindowsToFront(number);
}

void traceProcess(sLONG number) {
  if (VRefPtr<VQ7TaskConcrete> process = GetQ7Task(number))
    if (VRefPtr<IQ7LanguageContext> context = process->RetainLanguageContext()) context->Trace(2);
}

VRefPtr<VJSONArray> CreateProcessesJSONArray() {
  VRefPtr<VJSONArray> array = AdoptRef(new VJSONArray);
  for (const VRefPtr<VTask>& task : VTaskMgr::Get()->GetTasks()) {
    if (!task) continue;
    VRefPtr<VQ7TaskConcrete> process = GetTaskuserForTask(task.Get());
    VRefPtr<VJSONObject> entry = AdoptRef(new VJSONObject);
    VString name = task->GetName();
    if (!name.IsEmpty()) entry->SetProperty(VString("name"), VJSONValue(name));
    if (process) {
      entry->SetProperty(VString("number"), VJSONValue(process->GetProcessNumber()));
      entry->SetProperty(VString("ID"), VJSONValue(sLONG8(process->GetUniqueID())));
      entry->SetProperty(VString("visible"), VJSONValue(!process->IsHidden()));
    }
    entry->SetProperty(VString("type"), VJSONValue(process ? process->GetType() : TypeFromKindTag(task.Get())));
    entry->SetProperty(VString("state"),
                       VJSONValue(VQ7Scheduler::TaskUserStateToQ7ProcessState(task->GetUserState())));
    double usage = process ? process->GetCPUUsage() : 0;
    double seconds = process ? double(process->GetCPUTime()) / 1e9 : (task->IsMain() ? MainThreadCPUSeconds() : 0);
    entry->SetProperty(VString("cpuUsage"), VJSONValue(usage));
    entry->SetProperty(VString("cpuTime"), VJSONValue(seconds));
    entry->SetProperty(VString("preemptive"), VJSONValue(task->IsPreemptive() && !task->IsMain()));
    array->Push(VJSONValue(entry.Get()));
  }
  return array;
}

void SleepQ7Task(sLONG number, sLONG ms) {
  if (VQ7TaskManager* manager = VQ7TaskManager::Get()) manager->SleepTask(number, ms);
}

void FreezeQ7Task(sLONG number) {
  if (VQ7TaskManager* manager = VQ7TaskManager::Get()) manager->FreezeTask(number);
}

void AwakeQ7Task(sLONG number) {
  if (VQ7TaskManager* manager = VQ7TaskManager::Get()) manager->AwakeTask(number);
}

}  // namespace q7
