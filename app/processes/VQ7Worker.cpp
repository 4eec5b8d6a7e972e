#include "app/processes/VQ7Worker.h"

#include "app/processes/IQ7ProcessHooks.h"
#include "app/processes/Q7EventRouting.h"
#include "app/processes/Q7LaunchProcesses.h"
#include "app/processes/VQ7TaskManager.h"
#include "platform/bedrock/tasks/StLocker.h"

namespace q7 {

using namespace vkit;

using StWorkerLock = StLocker<VCriticalSection>;

namespace {
// How long a cooperative persistent worker waits for its next event when no form layer
// gives an idling period.
constexpr double kWorkerIdleTicks = 60;
// User state of a preemptive worker waiting for toolbox messages: a post wakes it.
constexpr sLONG kUserState_WaitingForMessages = 4;
}  // namespace

VQ7Worker::VQ7Worker(VQ7TaskConcrete* process)
    : fName(process && process->GetTask() ? process->GetTask()->GetName() : VString()),
      fPersistent(false),
      fRunningTask(process),
      fLaunching(false) {}

VQ7Worker::VQ7Worker(const VString& name, IQ7MethodInfo* method, bool persistent, IRefCountable* remoteUser)
    : fName(name), fPersistent(persistent), fLaunching(!persistent) {
  if (method) fStartupParameters = AdoptRef(new VTaskStartupParameters_q7method(method, remoteUser));
}

VQ7Worker::~VQ7Worker() = default;

void VQ7Worker::PostMessage(VQ7WorkerMessage* message) {
  if (!message) return;
  StWorkerLock lock(&fLock);
  fMessageEvent.Unlock();
  fMessages.emplace_back(message);
  if (fRunningTask) {
    VTask* task = fRunningTask->GetTask();
    sLONG reason = task->GetUserState();
    if (reason == kUserState_WaitingForEvent || reason == kUserState_WaitingForMessages) task->SetMessageQueueEvent();
  }
}

VRefPtr<VQ7WorkerMessage> VQ7Worker::PopMessage() {
  StWorkerLock lock(&fLock);
  if (fMessages.empty()) return {};
  VRefPtr<VQ7WorkerMessage> message = std::move(fMessages.front());
  fMessages.pop_front();
  if (fMessages.empty()) fMessageEvent.ResetEvent();
  return message;
}

bool VQ7Worker::HasPendingMessage() {
  StWorkerLock lock(&fLock);
  return !fMessages.empty();
}

bool VQ7Worker::IsStopRequested() {
  StWorkerLock lock(&fLock);
  return fStopRequested;
}

bool VQ7Worker::IsLaunching() {
  StWorkerLock lock(&fLock);
  return fLaunching;
}

VQ7TaskConcrete* VQ7Worker::GetRunningTask() {
  StWorkerLock lock(&fLock);
  return fRunningTask;
}

sWORD VQ7Worker::ExecuteMessages(IQ7LanguageContext* context) {
  VRefPtr<IQ7LanguageContext> own;
  if (!context) {
    if (VQ7TaskConcrete* current = GetCurrentQ7Task()) own = current->RetainLanguageContext();
    context = own.Get();
  }
  if (!context) return 0;
  VRefPtr<VQ7WorkerMessage> message = PopMessage();
  while (message && !context->IsAborting() && !IsStopRequested()) {
    VQ7TaskConcrete* running = GetRunningTask();
    if (running && running->GetTask()->IsDying()) return 0;
    sWORD code = message->_Execute(context, nullptr);
    context->HideDebugWindow();
    message.Clear();
    // A failed message ends the run before the next one is taken, so that the messages
    // behind it stay queued for the next process.
    if (code != 0) return code;
    message = PopMessage();
  }
  return 0;
}

void VQ7Worker::_RunEventLoopOnce() {
  if (IQ7ProcessHooks::Get()->RunFormEventLoopOnce()) return;
  // No form windows to dispatch to: wait for the next event (a post wakes the process),
  // without waiting while worker messages are already pending.
  RetainNextQ7Event(HasPendingMessage() ? 0 : kWorkerIdleTicks);
}

sWORD VQ7Worker::Run(VQ7TaskConcrete* process) {
  VRefPtr<IQ7LanguageContext> context = process->RetainLanguageContext();
  VTask* task = process->GetTask();
  SetRunningTask(process);
  sWORD code = 0;
  if (!fPersistent) {
    if (VRefPtr<VQ7WorkerMessage> message = PopMessage()) code = message->_Execute(context.Get(), nullptr);
  } else if (task->IsPreemptive()) {
    while (!task->IsDying() && !(context && context->IsAborting()) && !IsStopRequested()) {
      task->SetUserState(kUserState_WaitingForMessages);
      // No wait while worker messages are already pending.
      task->ExecuteMessagesWithTimeout(HasPendingMessage() ? 0 : 1000);
      task->SetUserState(0);
      code = ExecuteMessages(context.Get());
      if (code != 0) task->Kill();
    }
  } else if (!task->IsDying()) {
    for (;;) {
      if ((context && context->IsAborting()) || IsStopRequested()) break;
      _RunEventLoopOnce();
      code = ExecuteMessages(context.Get());
      if (code != 0) task->Kill();
      if (task->IsDying()) break;
    }
  }
  if (context) context->Reset(1);
  SetRunningTask(nullptr);
  CreateTaskIfNecessary();
  return code;
}

void VQ7Worker::CreateTaskIfNecessary() {
  {
    StWorkerLock lock(&fLock);
    if (!fPersistent || fRunningTask || fMessages.empty() || fLaunching) return;
    fPurgeOnStop = false;
    fLaunching = true;
    fStopRequested = false;
  }
  VQ7TaskManager* manager = VQ7TaskManager::Get();
  VRefPtr<IQ7MethodInfo> method = fStartupParameters ? fStartupParameters->RetainMethodInfo() : VRefPtr<IQ7MethodInfo>();
  bool preemptive = method && ShouldLaunchMethodInPreemptiveThread(method.Get());
  VRefPtr<VQ7TaskConcrete> process;
  if (manager) {
    auto options = AdoptRef(new VTaskStartupOptions(preemptive ? 461 : 335, IQ7DatabaseApplication::RetainRunning().Get()));
    VRefPtr<IRefCountable> token = RetainCurrentLoginToken();
    process = manager->CreateTask(TaskQ7MethodProc, 0, fName, kTaskType_Worker, options.Get(), token.Get(),
                                  fStartupParameters.Get(), this);
  }
  if (!process) {
    StWorkerLock lock(&fLock);
    fLaunching = false;
  }
}

bool VQ7Worker::CanRecycle() {
  StWorkerLock lock(&fLock);
  if (fRunningTask || fLaunching) return false;
  return !fPersistent || fMessages.empty();
}

void VQ7Worker::_PurgeLocked() {
  fMessages.clear();
  fMessageEvent.ResetEvent();
}

void VQ7Worker::PurgeMessages() {
  StWorkerLock lock(&fLock);
  _PurgeLocked();
}

void VQ7Worker::SetRunningTask(VQ7TaskConcrete* process) {
  StWorkerLock lock(&fLock);
  if (process) {
    fRunningTask = process;
    fLaunching = false;
  } else {
    fRunningTask = nullptr;
    if (fPurgeOnStop) _PurgeLocked();
  }
}

void VQ7Worker::StopPersistentWorkerTask() {
  StWorkerLock lock(&fLock);
  if (fPersistent && fRunningTask) {
    fStopRequested = true;
    fPurgeOnStop = true;
    fMessageEvent.Unlock();
    // Wake the process when it waits for its next event or for messages.
    VTask* task = fRunningTask->GetTask();
    sLONG reason = task->GetUserState();
    if (reason == kUserState_WaitingForEvent || reason == kUserState_WaitingForMessages) task->SetMessageQueueEvent();
  } else {
    _PurgeLocked();
  }
}

void VQ7Worker::TaskWillDie(VQ7Task* process, bool& outForget) {
  StWorkerLock lock(&fLock);
  if (fRunningTask && fRunningTask == process) {
    fRunningTask = nullptr;
    fLaunching = false;
    fStopRequested = false;
  }
  outForget = !fPersistent;
}

}  // namespace q7
