#include "app/processes/Q7UtilityProcess.h"

#include "app/processes/IQ7Database.h"
#include "app/processes/IQ7ProcessHooks.h"
#include "app/processes/IQ7WindowServices.h"
#include "app/processes/Q7EventRouting.h"
#include "app/processes/Q7LaunchProcesses.h"
#include "app/processes/Q7SchedulerGlobals.h"
#include "app/processes/VQ7ProcessGlobals.h"
#include "app/processes/VQ7TaskManager.h"
#include "platform/bedrock/tasks/VTaskMgr.h"

namespace q7 {

using namespace vkit;

std::atomic<sLONG> gUtilityTaskPID{-1};

namespace {
constexpr sLONG8 kIdleEndTicks = 36000;  // 10 minutes
// How long the utility process waits for an event when no form gives an idling period.
constexpr double kUtilityIdleTicks = 60;

sLONG8 NowTicks() { return MsToTicks(VTaskMgr::Get()->GetMilliseconds()); }
}  // namespace

sLONG LaunchUtilityTask() {
  if (gUtilityTaskPID.load() == -1 && application && !quitglobal) {
    VString name = IQ7ProcessHooks::Get()->LocalizeQ7String(178, 1);
    NewQ7Task(UtilityTaskProc, 0, name, kTaskType_Utility, 0x4F, nullptr);
  }
  return gUtilityTaskPID.load();
}

sWORD UtilityTaskProc(VQ7TaskConcrete* process, IRefCountable*) {
  sLONG number = process->GetProcessNumber();
  gUtilityTaskPID.store(number);
  if (application && !process->GetLoginToken())
    if (VRefPtr<VQ7TaskConcrete> first = GetQ7Task(1)) process->SetLoginToken(first->GetLoginToken().Get());
  VTask* task = process->GetTask();
  task->ReleaseCurrentActivityToken();
  sLONG8 lastActivity = NowTicks();
  IQ7ProcessHooks* hooks = IQ7ProcessHooks::Get();
  for (;;) {
    VRefPtr<VQ7Event> event = RetainNextQ7Event(kUtilityIdleTicks);
    if (!event) {
      hooks->IdleWindows();
    } else if (!hooks->EventDialQ7Palette(event.Get())) {
      lastActivity = NowTicks();
      if (event->GetKind() == kQ7Event_Command) {
        OsType command = event->GetCommand();
        if (command == kCommand_ApplicationToBackground || command == kCommand_ApplicationToForeground) {
          VRefPtr<IQ7DatabaseApplication> running = IQ7DatabaseApplication::RetainRunning();
          IQ7Database* database = running ? running->GetDatabase() : nullptr;
          if (database && database->IsDatabaseMethodDefined(kDatabaseMethod_OnSystemEvent)) {
            VRefPtr<IQ7LanguageContext> context = process->RetainLanguageContext();
            database->ExecuteDatabaseMethodWithLongs(context.Get(), kDatabaseMethod_OnSystemEvent,
                                                     {command == kCommand_ApplicationToBackground ? 1 : 2});
          }
        } else {
          hooks->ProcessQ7Command(command, event->GetCommandParam16(), event->GetCommandParam32());
        }
      } else if (!hooks->HandleFormEvent(event.Get()) && event->GetKind() == 0 &&
                 event->GetWhat() == kWhat_DragAndDrop) {
        event->Execute();
      }
    }
    event.Clear();
    if (NowTicks() - lastActivity > kIdleEndTicks) {
      IQ7WindowServices* windows = IQ7WindowServices::Get();
      if (!windows || windows->CountWindows(-1) == 0 || windows->CountExternalWindows(number) == 0) break;
    }
    if (task->IsDying()) break;
  }
  gUtilityTaskPID.store(-1);
  return 0;
}

void KillUtilityTask() {
  sLONG number = gUtilityTaskPID.load();
  if (number == -1) return;
  if (VRefPtr<VQ7TaskConcrete> process = GetQ7Task(number)) process->GetTask()->Kill();
  WakeUpFiberEventQueue(number);
  VTaskMgr::Get()->YieldNow();
}

void InitLogger(const uBYTE*, const uBYTE*) {}
void DeinitLogger() {}
void LogEvent(sLONG, ...) {}

}  // namespace q7
