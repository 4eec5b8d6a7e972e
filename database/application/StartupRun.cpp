#include "database/application/StartupRun.h"

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "app/Q7ProgramLog.h"
#include "app/Q7QuitSignals.h"
#include "app/VQ7DatabaseStarter.h"
#include "app/VQ7RestartRequest.h"
#include "database/application/CommandCatalogue.h"
#include "database/application/FirstProcess.h"
#include "database/application/VQ7Database_application_impl.h"
#include "app/settings/Q7Folders.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "database/startup/CommandLineStartup.h"
#include "platform/bedrock/errors/VErrorContext.h"

namespace q7 {

using namespace vkit;

namespace {

constexpr int kExitOpened = 0;
constexpr int kExitNotOpened = 1;
constexpr int kExitTasksPending = 2;
constexpr int kExitRestartAsked = 3;

// One line an error: its component and number, then its parameters.
void PrintErrors(const VErrorContext& errors) {
  for (const auto& e : errors.GetErrors()) {
    const OsType c = e->GetComponent();
    const char four[5] = {char(c >> 24), char(c >> 16), char(c >> 8), char(c), 0};
    std::string line = std::string("q7: error ") + four + " " + std::to_string(e->GetErrorNumber());
    for (const auto& [name, value] : e->GetParameters()) line += " " + name.ToUTF8() + "=\"" + value.ToUTF8() + "\"";
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

StartupChoiceHooks& Hooks() {
  static StartupChoiceHooks sHooks;
  return sHooks;
}

}  // namespace

void SetStartupChoiceHooks(StartupChoiceHooks hooks) { Hooks() = std::move(hooks); }

int RunFirstProcess(VQ7Database_application_impl* database) {
  const VDatabaseStartupParameters* params = database->GetStartupParameters();
  const bool skipStartup = params && params->fSkipOnStartupMethod;
  std::vector<std::pair<sWORD, sWORD>> failed;  // method, error
  auto run = [&](VDBLanguageContext* language, sWORD index) {
    if (const sWORD error = RunDatabaseMethod(database, language, index)) failed.emplace_back(index, error);
  };
  const FirstProcessEnd end = ServeFirstProcess(database, [&](VDBLanguageContext* language) {
    if (!skipStartup) run(language, kDatabaseMethodOnStartup);
    // Headless, the application environment waits for the quit (SIGINT, SIGTERM, a quit
    // command), letting the other processes run; "On Exit" then runs before the close.
    std::fputs("q7: serving until SIGINT or SIGTERM\n", stdout);
    std::fflush(stdout);
    ServeUntilQuit();
    run(language, kDatabaseMethodOnExit);
  });
  if (end == FirstProcessEnd::NotStarted) return kExitNotOpened;
  // The methods' errors are raised on the program's error context, each with its method.
  StErrorContextInstaller errors(false, true);
  for (const auto& [index, error] : failed) {
    std::fprintf(stderr, "q7: database method %s ended on error %d\n", DatabaseMethodName(index), error);
    ThrowDatabaseMethodError(index, error);
  }
  PrintErrors(*errors.GetContext());
  if (end == FirstProcessEnd::TasksPending) {
    // "Tasks pending" without anyone to ask is answered Cancel: the data is flushed and
    // closed, and the run ends on a failure status rather than pretending all went well.
    std::fputs("q7: Tasks pending: processes did not stop within the quit's deadlines; answered Cancel\n", stderr);
    if (CDBQ7Base* base = database->GetBase()) {
      if (base->IsDataOpen()) base->CloseDataFile();
      base->Close();
    }
    CloseQ7ProgramLogFile();
    std::fflush(nullptr);
    std::_Exit(kExitTasksPending);
  }
  return kExitOpened;
}

namespace {

// Opens and serves one database; fills outRestart when the open or the run asked to
// start again with other parameters.
int RunOneDatabase(VDatabaseStartupParameters* params, VRefPtr<VDatabaseStartupParameters>& outRestart) {
  ClearRestartRequest();
  ClearQuitRequest();
  StErrorContextInstaller errors(false, true);
  vkit::VRefPtr<VQ7Database_application_impl> database =
      Hooks().fOpen ? Hooks().fOpen(params) : VQ7Database_application_impl::Open(params, false);
  PrintErrors(*errors.GetContext());
  VString reason;
  if (!database) {
    // What a failed open asks a restart for (a recovery, the maintenance center, another
    // data file) needs windows: the program says which one and ends.
    if (RetainRestartRequest(&reason)) {
      std::fprintf(stderr, "q7: restart asked: %s\n", reason.ToUTF8().c_str());
      return kExitRestartAsked;
    }
    std::fprintf(stderr, "q7: the database was not opened\n");
    return kExitNotOpened;
  }
  VString name;
  database->GetName(name, false);
  // The program's logger writes in the database's Logs folder while it runs.
  VRefPtr<VFolder> logs = AdoptRef(RetainQ7LogFolder(&database->GetStructureFile(), true));
  if (logs) {
    VString folder;
    OpenQ7ProgramLogFile(logs->GetPath(folder, FPS_POSIX));
  }
  std::fprintf(stdout, "q7: opened %s\n", name.ToUTF8().c_str());
  std::fflush(stdout);
  const int status = RunFirstProcess(database.Get());
  if (status != kExitOpened) std::fprintf(stderr, "q7: the first process could not start\n");
  database.Clear();
  CloseQ7ProgramLogFile();
  std::fprintf(stdout, "q7: closed %s\n", name.ToUTF8().c_str());
  // A restart asked while the database ran opens the parameters it left.
  if (status == kExitOpened) {
    if (VRefPtr<VValueBag> bag = RetainRestartRequest(&reason)) {
      outRestart = AdoptRef(new VDatabaseStartupParameters());
      outRestart->LoadFromBag(*bag);
      std::fprintf(stdout, "q7: restart: %s\n", reason.ToUTF8().c_str());
    }
  }
  return status;
}

}  // namespace

int RunStartupDatabase(const VJSONObject* values) {
  VString problem;
  VRefPtr<VDatabaseStartupParameters> params = AdoptRef(
      Hooks().fChoose ? Hooks().fChoose(values, problem) : CreateStartupParametersFromCommandLine(values, problem));
  if (!params) {
    std::fprintf(stderr, "q7: %s\n", problem.ToUTF8().c_str());
    return kExitNotOpened;
  }
  // Database methods call commands: the catalogue is read once for the program's life.
  static const bool sCatalogue = LoadApplicationCommandCatalogue();
  if (!sCatalogue) return kExitNotOpened;
  // A restart opens the parameters it left, without reading the command line again.
  for (;;) {
    VRefPtr<VDatabaseStartupParameters> restart;
    const int status = RunOneDatabase(params.Get(), restart);
    if (!restart || status != kExitOpened) return status;
    params = restart;
  }
}

void InstallDatabaseStarter() { SetDatabaseStarter(&RunStartupDatabase); }

}  // namespace q7
