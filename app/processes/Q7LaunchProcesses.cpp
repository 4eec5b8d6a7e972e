#include "app/processes/Q7LaunchProcesses.h"

#include "app/processes/IQ7Database.h"
#include "app/processes/IQ7ProcessHooks.h"
#include "app/processes/Q7SchedulerGlobals.h"
#include "app/processes/VQ7TaskManager.h"
#include "app/processes/VQ7Worker.h"

namespace q7 {

using namespace vkit;

size_t GetStackSizeFromTaskType(taskusertype) { return 524288; }

sLONG NewQ7Task(VQ7Task::Body body, size_t stackSize, const VString& name, taskusertype type, uLONG flags,
                IRefCountable* parameter, uLONG* outUniqueID) {
  VRefPtr<IRefCountable> token = RetainCurrentLoginToken();
  auto options = AdoptRef(new VTaskStartupOptions(flags, IQ7DatabaseApplication::RetainRunning().Get()));
  return NewQ7Task(std::move(body), stackSize, name, type, options.Get(), token.Get(), parameter, outUniqueID);
}

sLONG NewQ7Task(VQ7Task::Body body, size_t stackSize, const VString& name, taskusertype type,
                VTaskStartupOptions* options, IRefCountable* token, IRefCountable* parameter, uLONG* outUniqueID) {
  if (outUniqueID) *outUniqueID = 0;
  VQ7TaskManager* manager = VQ7TaskManager::Get();
  if (!manager) return -1;
  VRefPtr<VQ7TaskConcrete> process =
      manager->CreateTask(std::move(body), stackSize, name, type, options, token, parameter, nullptr, outUniqueID);
  return process ? process->GetProcessNumber() : -1;
}

bool ShouldLaunchMethodInPreemptiveThread(IQ7MethodInfo* method) {
  IQ7Database* database = method ? method->GetDatabase() : nullptr;
  return database && database->WithUnicodeLanguage() && !database->IsHostDatabaseRemote() &&
         method->GetExecutionAttribute() == kMethodAttribute_Preemptive && database->HasCompiledRoot() &&
         database->IsCompiledMethodThreadSafe(method->GetMethodID());
}

sLONG LaunchMethodTask(IQ7MethodInfo* method, size_t stackSize, const VString& name, taskusertype type, uLONG flags,
                       std::unique_ptr<IQ7ParameterList> parameters, uLONG* outUniqueID, VQ7Task::Body body,
                       IRefCountable* remoteUser, const VUUID& sessionID) {
  if (outUniqueID) *outUniqueID = 0;
  VQ7TaskManager* manager = VQ7TaskManager::Get();
  if (!manager) return -1;
  if (ShouldLaunchMethodInPreemptiveThread(method)) flags = (flags | kStartFlag_Preemptive) & ~kStartFlag_BaseWindow;
  auto options =
      AdoptRef(new VTaskStartupOptions(flags, IQ7DatabaseApplication::RetainRunning().Get(), VUUID(), sessionID));
  VRefPtr<VQ7Worker> worker = manager->CreatePrivateWorker(name, method, remoteUser);
  VRefPtr<VQ7WorkerMessage> message = VQ7WorkerMessage::CreateProjectMethodMessage(method, parameters, stopnewprocess);
  worker->PostMessage(message.Get());
  stopnewprocess = false;
  VRefPtr<IRefCountable> token = RetainCurrentLoginToken();
  VRefPtr<VQ7TaskConcrete> process =
      manager->CreateTask(body ? std::move(body) : VQ7Task::Body(TaskQ7MethodProc), stackSize, name, type,
                          options.Get(), token.Get(), worker->GetStartupParameters(), worker.Get(), outUniqueID);
  return process ? process->GetProcessNumber() : -1;
}

sWORD TaskQ7MethodProc(VQ7TaskConcrete* process, IRefCountable*) {
  VRefPtr<VQ7Worker> worker = process->RetainWorker();
  return worker ? worker->Run(process) : 0;
}

Q7Rect ComputeBaseWindowRect(sLONG number, sWORD toolbarHeight, const Q7Rect& screen) {
  Q7Rect r{50, 50, 540, 310};
  r.top += toolbarHeight;
  r.bottom += toolbarHeight;
  sLONG dh = 10 * number - 30, dv = 20 * number - 60;
  r = Q7Rect{sWORD(r.left + dh), sWORD(r.top + dv), sWORD(r.right + dh), sWORD(r.bottom + dv)};
  r.right = std::min<sWORD>(r.right, sWORD(screen.right - 5));
  r.bottom = std::min<sWORD>(r.bottom, sWORD(screen.bottom - 5));
  if (r.bottom - r.top < 200) r.top = sWORD(r.bottom - 200);
  if (r.right - r.left < 350) r.left = sWORD(r.right - 350);
  return r;
}

void TaskQ7Proc(VQ7TaskConcrete* process) {
  VTaskStartupOptions* options = process->GetStartupOptions();
  uLONG flags = options ? options->GetFlags() : 0;
  IQ7DatabaseApplication* database = options ? options->GetDatabase() : nullptr;
  VMessageQueue* creator = options ? options->GetCreatorQueue() : nullptr;
  sLONG number = process->GetProcessNumber();
  IQ7ProcessHooks* hooks = IQ7ProcessHooks::Get();
  auto signalCreator = [creator] {
    if (creator) creator->SetEvent();
  };
  auto fail = [&] {
    process->SetStartState(kStartState_Failed);
    signalCreator();
  };

  if ((flags & kStartFlag_BaseContext) && database &&
      !database->CreateBaseContext(process, options->GetEngineContextID(), kStartFlag_EngineContextFlag))
    return fail();
  if ((flags & kStartFlag_LanguageContexts) && database) {
    if (!database->InitLanguageContexts(process)) return fail();
    hooks->LogTaskDidStart(process);
    if (flags & kStartFlag_Trace)
      if (VRefPtr<IQ7LanguageContext> context = process->RetainLanguageContext()) context->Trace(0);
  }
  if ((flags & kStartFlag_BaseWindow) && database) {
    IQ7WindowServices* windows = IQ7WindowServices::Get();
    if (!process->HasLanguageContext() || !windows) return fail();
    Q7Rect bounds = ComputeBaseWindowRect(number, windows->GetToolbarHeight(), windows->GetMainScreenBounds());
    if (!windows->CreateBaseWindow(number, bounds)) return fail();
  }
  hooks->CallPlugins(-3, number);
  if (process->GetTask()->IsFiber()) erreure = 0;
  process->SetStartState(kStartState_Running);
  signalCreator();

  if (process->GetBody()) process->GetBody()(process, process->GetStartParameter());

  hooks->WaitForModelessDialogs(process);
  process->SetStartState(kStartState_Finished);
  if (VRefPtr<IQ7LanguageContext> context = process->RetainLanguageContext()) context->Reset(1);
  hooks->CloseProcessDialogs(process);
  hooks->LogTaskWillDie(process);
}

}  // namespace q7
