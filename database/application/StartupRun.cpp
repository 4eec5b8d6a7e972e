#include "database/application/StartupRun.h"

#include <cstdio>

#include "app/VQ7DatabaseStarter.h"
#include "app/VQ7RestartRequest.h"
#include "database/application/FirstProcess.h"
#include "database/application/VQ7Database_application_impl.h"
#include "database/startup/CommandLineStartup.h"
#include "platform/bedrock/errors/VErrorContext.h"

namespace q7 {

using namespace vkit;

namespace {

constexpr int kExitOpened = 0;
constexpr int kExitNotOpened = 1;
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

// Runs a database method in the first process; an error it ends on is reported with the
// method's name.
void RunReported(VQ7FirstProcess& process, sWORD index) {
  const sWORD error = process.RunDatabaseMethod(index);
  if (error != 0) std::fprintf(stderr, "q7: database method %s ended on error %d\n", DatabaseMethodName(index), error);
}

StartupChoiceHooks& Hooks() {
  static StartupChoiceHooks sHooks;
  return sHooks;
}

}  // namespace

void SetStartupChoiceHooks(StartupChoiceHooks hooks) { Hooks() = std::move(hooks); }

int RunFirstProcess(VQ7Database_application_impl* database) {
  VQ7FirstProcess process(database);
  if (!process.Start()) return kExitNotOpened;
  const VDatabaseStartupParameters* params = database->GetStartupParameters();
  if (!params || !params->fSkipOnStartupMethod) RunReported(process, kDatabaseMethodOnStartup);
  // Nothing else runs headless: the program quits, and "On Exit" runs before the close.
  RunReported(process, kDatabaseMethodOnExit);
  return kExitOpened;
}

int RunStartupDatabase(const VJSONObject* values) {
  VString problem;
  VRefPtr<VDatabaseStartupParameters> params = AdoptRef(
      Hooks().fChoose ? Hooks().fChoose(values, problem) : CreateStartupParametersFromCommandLine(values, problem));
  if (!params) {
    std::fprintf(stderr, "q7: %s\n", problem.ToUTF8().c_str());
    return kExitNotOpened;
  }
  ClearRestartRequest();
  StErrorContextInstaller errors(false, true);
  vkit::VRefPtr<VQ7Database_application_impl> database =
      Hooks().fOpen ? Hooks().fOpen(params.Get()) : VQ7Database_application_impl::Open(params.Get(), false);
  PrintErrors(*errors.GetContext());
  VString reason;
  if (!database) {
    // Restarts are run by the application's lifecycle, which is not there yet: the
    // program says which one was asked and ends.
    if (RetainRestartRequest(&reason)) {
      std::fprintf(stderr, "q7: restart asked: %s\n", reason.ToUTF8().c_str());
      return kExitRestartAsked;
    }
    std::fprintf(stderr, "q7: the database was not opened\n");
    return kExitNotOpened;
  }
  VString name;
  database->GetName(name, false);
  std::fprintf(stdout, "q7: opened %s\n", name.ToUTF8().c_str());
  const int status = RunFirstProcess(database.Get());
  if (status != kExitOpened) std::fprintf(stderr, "q7: the first process could not start\n");
  database.Clear();
  std::fprintf(stdout, "q7: closed %s\n", name.ToUTF8().c_str());
  return status;
}

void InstallDatabaseStarter() { SetDatabaseStarter(&RunStartupDatabase); }

}  // namespace q7
