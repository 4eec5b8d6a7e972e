#include "app/processes/VQ7TaskConcrete.h"

#include <pthread.h>
#include <time.h>

#include <chrono>

#include "app/processes/IQ7ProcessHooks.h"
#include "app/processes/IQ7WindowServices.h"
#include "app/processes/VQ7SemaphoreList.h"
#include "app/processes/VQ7TaskManager.h"
#include "app/processes/VQ7Worker.h"
#include "platform/bedrock/tasks/StLocker.h"

namespace q7 {

using namespace vkit;

namespace {
sLONG8 SteadyNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

VQ7TaskConcrete::VQ7TaskConcrete(sLONG number, VTask* task, Body body, taskusertype type, IRefCountable* token,
                                 VTaskStartupOptions* options, IRefCountable* parameter, VQ7Worker* worker)
    : VQ7Task(number, task, std::move(body), type, token, options, parameter, worker),
      fCreationTime(SteadyNanoseconds()) {}

void VQ7TaskConcrete::CheckThingsToDo() {
  if (fRequests.load(std::memory_order_acquire) == 0) return;
  if (_TakeRequest(kRequestBit_FreezeOrSleep)) {
    FreezeOrSleep(fSleepDuration.exchange(0));
  } else if (_TakeRequest(kRequestBit_Abort)) {
    if (VRefPtr<IQ7LanguageContext> context = RetainLanguageContext()) context->Abort(true);
  }
}

void VQ7TaskConcrete::FreezeOrSleep(sLONG ms) {
  if (VRefPtr<IQ7LanguageContext> context = RetainLanguageContext()) {
    context->SyncThingsToForget();
    context->HideDebugWindow();
  }
  VTask* task = GetTask();
  if (task != VTask::GetCurrent()) return;  // only the process itself waits
  sLONG before = task->GetUserState();
  if (before == 0) task->SetUserState(ms < 1 ? kUserState_Frozen : kUserState_Sleeping);
  task->WaitAndExecuteMessages(ms < 1 ? -1 : ms);
  if (before == 0) task->SetUserState(0);
}

void VQ7TaskConcrete::ExecuteResourceNotifications() {
  std::vector<ResNotification> pending;
  {
    StLocker<VCriticalSection> lock(&fLock);
    pending.swap(fResourceNotifications);
  }
  for (const ResNotification& n : pending)
    if (n.fProc) n.fProc(n.fA, n.fB, n.fC);
}

void VQ7TaskConcrete::MakeVolatileWorkerIfNecessary() {
  if (RetainWorker()) return;
  VQ7TaskManager* manager = VQ7TaskManager::Get();
  if (!manager) return;
  VRefPtr<VQ7Worker> worker = manager->CreateVolatileWorkerForTask(this);
  SetWorker(worker.Get());
}

void VQ7TaskConcrete::Close() {
  IQ7ProcessHooks* hooks = IQ7ProcessHooks::Get();
  hooks->CallPlugins(-4, fProcessNumber);
  hooks->KillPrinting(fProcessNumber);
  VRefPtr<IQ7LanguageContext> context = RetainLanguageContext();
  if (context) {
    context->HideDebugWindow();
    if (VQ7SemaphoreList* semaphores = context->GetSemaphoreList()) semaphores->AbortSemaphoresByOwner(fProcessNumber);
    if (IQ7WindowServices* windows = IQ7WindowServices::Get()) windows->DisposeProcessWindows(fProcessNumber);
  }
  {
    StLocker<VCriticalSection> lock(&fLock);
    fResourceNotifications.clear();
  }
  if (context) {
    context->ReleaseComponentContexts();
    context->Dispose();
    SetLanguageContext(nullptr);
    context.Clear();
  }
  SetBaseContext(nullptr);
  SetEngineContext(nullptr);
  hooks->CloseClientConnection(this);
  SetServerConnection(nullptr);
  SetLoginToken(nullptr);
  _ReleaseStartParameter();
  if (fHasThreadClock.load()) fThreadCPUAtEnd.store(GetCPUTime());
}

VRefPtr<IRefCountable> VQ7TaskConcrete::RetainBaseContext() const {
  StLocker<VCriticalSection> lock(&fLock);
  return fBaseContext;
}

void VQ7TaskConcrete::SetBaseContext(IRefCountable* context) {
  VRefPtr<IRefCountable> previous;
  StLocker<VCriticalSection> lock(&fLock);
  previous = std::move(fBaseContext);
  fBaseContext.Set(context);
}

VRefPtr<IRefCountable> VQ7TaskConcrete::RetainEngineContext() const {
  StLocker<VCriticalSection> lock(&fLock);
  return fEngineContext;
}

void VQ7TaskConcrete::SetEngineContext(IRefCountable* context) {
  VRefPtr<IRefCountable> previous;
  StLocker<VCriticalSection> lock(&fLock);
  previous = std::move(fEngineContext);
  fEngineContext.Set(context);
}

VRefPtr<IQ7RequestChannel> VQ7TaskConcrete::RetainServerConnection() const {
  StLocker<VCriticalSection> lock(&fLock);
  return fServerConnection;
}

void VQ7TaskConcrete::SetServerConnection(IQ7RequestChannel* connection) {
  VRefPtr<IQ7RequestChannel> previous;
  StLocker<VCriticalSection> lock(&fLock);
  previous = std::move(fServerConnection);
  fServerConnection.Set(connection);
}

void VQ7TaskConcrete::NoteThreadClock() {
  clockid_t clock;
  if (pthread_getcpuclockid(pthread_self(), &clock) != 0) return;
  fThreadClock.store(sLONG(clock));
  fHasThreadClock.store(true);
}

sLONG8 VQ7TaskConcrete::GetCPUTime() const {
  if (!fHasThreadClock.load()) return fFiberCPUTime.load(std::memory_order_relaxed);
  sLONG8 atEnd = fThreadCPUAtEnd.load();
  if (atEnd >= 0) return atEnd;
  timespec ts;
  if (clock_gettime(clockid_t(fThreadClock.load()), &ts) != 0) return std::max<sLONG8>(fThreadCPUAtEnd.load(), 0);
  return sLONG8(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

double VQ7TaskConcrete::GetCPUUsage() const {
  sLONG8 elapsed = SteadyNanoseconds() - fCreationTime;
  if (elapsed <= 0) return 0;
  return std::min(100.0, 100.0 * double(GetCPUTime()) / double(elapsed));
}

}  // namespace q7
