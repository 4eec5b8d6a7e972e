#include "database/application/FirstProcess.h"

#include <optional>

#include "app/Q7QuitSignals.h"
#include "app/processes/Q7LaunchProcesses.h"
#include "app/processes/Q7MainLoop.h"
#include "app/processes/VQ7TaskManager.h"
#include "database/application/QuitDeadlines.h"
#include "database/application/VQ7Database_application_impl.h"
#include "database/application/VQ7RunningDatabase.h"
#include "database/security/VSecurityManager.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/engine/interpreter/StackGuard.h"
#include "language/values/cell/ValueCell.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/kernel/VSystem.h"
#include "platform/bedrock/tasks/VRunLoop.h"

namespace q7 {

using namespace vkit;

namespace {

// One main-loop turn; a quit signal received since the last turn becomes the quit request
// here, on the main thread (the signal handler only wrote to the eventfd).
void TurnMainLoop() {
  if (TakeQuitSignal()) RequestQuit();
  scanprocess(true, true);
  if (CountActiveQ7Tasks() > 0) VRunLoop::WaitForWakeUp(1);
}

// Asks every process but the first to abort (the first ends its own serving and runs On
// Exit); a process already asked is asked again, which changes nothing.
void AbortOtherProcesses() {
  const sLONG last = GetGreatestQ7TaskID();
  for (sLONG number = 2; number <= last; ++number)
    if (VRefPtr<VQ7TaskConcrete> process = GetQ7Task(number)) process->Abort();
}

// The process system on the main thread for one run: the scheduler, the process table and
// the running database; every process has ended when it goes, unless the run was given up
// with processes pending (they are then left frozen, never resumed).
class StProcessSystem {
 public:
  explicit StProcessSystem(VQ7Database_application_impl* database) : fRunning(database) {
    initprocesses();
    VQ7TaskManager::SetInstance(&fManager);
    // The scheduler made here takes its values from the database settings.
    database->_Signaled_SettingsHaveChanged();
  }
  ~StProcessSystem() {
    if (fPending) return;
    while (CountActiveQ7Tasks() > 0) TurnMainLoop();
    fManager.ForgetAllWorkers();
    VQ7TaskManager::SetInstance(nullptr);
    deinitprocesses();
  }
  StProcessSystem(const StProcessSystem&) = delete;
  StProcessSystem& operator=(const StProcessSystem&) = delete;

  // Turns the main loop until no process is left. Once the quit is asked, the other
  // processes are asked to abort and the deadlines run: the first process is aborted after
  // 10 s, and after 13 s the processes still there are frozen and the run ends pending.
  FirstProcessEnd Serve() {
    std::optional<QuitDeadlines> deadlines;
    while (CountActiveQ7Tasks() > 0) {
      TurnMainLoop();
      if (!IsQuitRequested()) continue;
      if (!deadlines) deadlines.emplace(VSystem::GetCurrentTicks());
      AbortOtherProcesses();
      switch (deadlines->At(VSystem::GetCurrentTicks())) {
        case QuitDeadlines::Step::Wait:
          break;
        case QuitDeadlines::Step::AbortFirstProcess:
          if (VRefPtr<VQ7TaskConcrete> first = GetQ7Task(1)) first->Abort();
          break;
        case QuitDeadlines::Step::GiveUp:
          for (sLONG number = 1, last = GetGreatestQ7TaskID(); number <= last; ++number)
            if (VRefPtr<VQ7TaskConcrete> process = GetQ7Task(number)) process->AskToFreeze();
          fPending = true;
          return FirstProcessEnd::TasksPending;
      }
    }
    return FirstProcessEnd::Ended;
  }

 private:
  StRunningDatabase fRunning;
  VQ7TaskManager fManager;
  bool fPending = false;
};

}  // namespace

const char* DatabaseMethodName(sWORD index) {
  static const char* const kNames[16] = {
      "onStartup",         "onServerStartup",      "onExit",          "onServerShutdown",
      "onServerOpenConnection", "onWebConnection", "onServerCloseConnection", "onWebAuthentication",
      "onBackupStartup",   "onBackupShutdown",     "onDrop",          "onSqlAuthentication",
      "onWebSessionSuspend", "onSystemEvent",      "onHostDatabaseEvent", "onRESTAuthentication"};
  return index >= 1 && index <= 16 ? kNames[index - 1] : "";
}

FirstProcessEnd ServeFirstProcess(VQ7Database_application_impl* database,
                                  const std::function<void(VDBLanguageContext*)>& body) {
  if (!database) return FirstProcessEnd::NotStarted;
  StProcessSystem system(database);
  bool ran = false;
  auto run = [&](VQ7TaskConcrete* process, IRefCountable*) -> sWORD {
    VRefPtr<IQ7LanguageContext> context = process->RetainLanguageContext();
    body(static_cast<VDBLanguageContext*>(context.Get()));
    ran = true;
    return 0;
  };
  // A language process: its stack holds the deepest nesting of calls the language allows.
  // It runs as the user the open logged in.
  auto options = AdoptRef(new VTaskStartupOptions(kStartFlag_BaseContext | kStartFlag_LanguageContexts |
                                                      kStartFlag_WaitForStart,
                                                  IQ7DatabaseApplication::RetainRunning().Get()));
  const sLONG number = NewQ7Task(run, StackGuard::kStackForCalls, VString("Main process"), kTaskType_FirstProcess,
                                 options.Get(), database->GetLoginToken(), nullptr);
  if (number < 0) return FirstProcessEnd::NotStarted;
  const FirstProcessEnd end = system.Serve();
  if (end == FirstProcessEnd::Ended && !ran) return FirstProcessEnd::NotStarted;
  return end;
}

bool RunInFirstProcess(VQ7Database_application_impl* database, const std::function<void(VDBLanguageContext*)>& body) {
  return ServeFirstProcess(database, body) == FirstProcessEnd::Ended;
}

void ServeUntilQuit() {
  while (!IsQuitRequested()) VTask::Sleep(100);
}

sWORD RunDatabaseMethod(VQ7Database_application_impl* database, VDBLanguageContext* language, sWORD index) {
  if (!database || !language) return 0;
  language->SetError(0);
  const sLONG methodID = database->GetDatabaseMethodID(index);
  if (methodID == 0) return 0;
  champvar result[1];
  BuildEmptyCV(kCV_Undefined, 0, result[0]);
  language->PushSelfPointer();
  sWORD error = language->Execute(nullptr, nullptr, 0, 0, 0, result, methodID);
  language->PopSelfPointer();
  effcv(result[0]);
  if (error == 0) error = language->GetError();
  language->SetError(0);
  return error;
}

void ThrowDatabaseMethodError(sWORD index, sWORD error) {
  if (error == 0) return;
  VErrorBase* raised = new VErrorBase(MakeErrorQ7(error));
  raised->SetParameter(VString("method_name"), VString(DatabaseMethodName(index)));
  PushErrorAndRelease(raised);
}

}  // namespace q7
