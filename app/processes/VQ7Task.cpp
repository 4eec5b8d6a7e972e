#include "app/processes/VQ7Task.h"

#include "app/processes/Q7SchedulerGlobals.h"
#include "app/processes/VQ7Worker.h"
#include "platform/bedrock/tasks/StLocker.h"
#include "platform/bedrock/tasks/VTaskMgr.h"

namespace q7 {

using namespace vkit;

std::atomic<uLONG> VQ7Task::sUniqueIDCounter{0};

VQ7Task::VQ7Task(sLONG number, VTask* task, Body body, taskusertype type, IRefCountable* token,
                 VTaskStartupOptions* options, IRefCountable* parameter, VQ7Worker* worker)
    : fProcessNumber(number),
      fUniqueID(sUniqueIDCounter.fetch_add(1) + 1),
      fType(type),
      fTask(task),
      fStartupOptions(options),
      fStartParameter(parameter),
      fBody(std::move(body)),
      fWorker(worker),
      fLoginToken(token) {}

VQ7Task::~VQ7Task() = default;

VRefPtr<VQ7Worker> VQ7Task::RetainWorker() const {
  StLocker<VCriticalSection> lock(&fLock);
  return fWorker;
}

void VQ7Task::SetWorker(VQ7Worker* worker) {
  StLocker<VCriticalSection> lock(&fLock);
  fWorker.Set(worker);
}

VRefPtr<IQ7LanguageContext> VQ7Task::RetainLanguageContext() const {
  StLocker<VCriticalSection> lock(&fLock);
  return fLanguageContext;
}

void VQ7Task::SetLanguageContext(IQ7LanguageContext* context) {
  VRefPtr<IQ7LanguageContext> previous;
  StLocker<VCriticalSection> lock(&fLock);
  previous = std::move(fLanguageContext);
  fLanguageContext.Set(context);
}

bool VQ7Task::HasLanguageContext() const {
  StLocker<VCriticalSection> lock(&fLock);
  return bool(fLanguageContext);
}

VRefPtr<IQ7LanguageContext> VQ7Task::RetainFiberLanguageContext() const {
  if (IsPreemptive()) return {};
  VTask* caller = VTask::GetCurrent();
  if (caller->IsPreemptive() && !caller->IsMain()) return {};
  return RetainLanguageContext();
}

VRefPtr<IRefCountable> VQ7Task::GetLoginToken() const {
  StLocker<VCriticalSection> lock(&fLock);
  return fLoginToken;
}

void VQ7Task::SetLoginToken(IRefCountable* token) {
  VRefPtr<IRefCountable> previous;
  StLocker<VCriticalSection> lock(&fLock);
  previous = std::move(fLoginToken);
  fLoginToken.Set(token);
}

void VQ7Task::Abort() {
  if (VRefPtr<VQ7Worker> worker = RetainWorker()) worker->StopPersistentWorkerTask();
  if (priorityevent == fProcessNumber) priorityevent = -1;
  if (HasLanguageContext()) fRequests.fetch_or(1 << kRequestBit_Abort, std::memory_order_acq_rel);
  if (fTask) {
    fTask->Kill();
    fTask->SetMessageQueueEvent();
  }
}

void VQ7Task::AskToSleep(sLONG ms) {
  if (ms <= 0) return;
  fSleepDuration.store(ms, std::memory_order_relaxed);
  fRequests.fetch_or(1 << kRequestBit_FreezeOrSleep, std::memory_order_acq_rel);
}

void VQ7Task::AskToFreeze() {
  fSleepDuration.store(-1, std::memory_order_relaxed);
  fRequests.fetch_or(1 << kRequestBit_FreezeOrSleep, std::memory_order_acq_rel);
}

bool VQ7Task::_TakeRequest(sLONG bit) {
  sLONG mask = 1 << bit;
  return (fRequests.fetch_and(~mask, std::memory_order_acq_rel) & mask) != 0;
}

void VQ7Task::PostResourceNotification(Q7ResNotificationProc proc, uLONG a, sLONG b, sWORD c) {
  StLocker<VCriticalSection> lock(&fLock);
  fResourceNotifications.push_back({proc, a, b, c});
}

void VQ7Task::_ReleaseStartParameter() {
  VRefPtr<IRefCountable> parameter;
  StLocker<VCriticalSection> lock(&fLock);
  parameter = std::move(fStartParameter);
}

}  // namespace q7
