#include "database/application/StartupRun.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "app/VQ7DatabaseStarter.h"
#include "app/VQ7RestartRequest.h"
#include "database/application/CommandCatalogue.h"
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
  const bool started = RunInFirstProcess(database, [&](VDBLanguageContext* language) {
    if (!skipStartup) run(language, kDatabaseMethodOnStartup);
    // Nothing else runs headless: the program quits, and "On Exit" runs before the close.
    run(language, kDatabaseMethodOnExit);
  });
  if (!started) return kExitNotOpened;
  // The methods' errors are raised on the program's error context, each with its method.
  StErrorContextInstaller errors(false, true);
  for (const auto& [index, error] : failed) {
    std::fprintf(stderr, "q7: database method %s ended on error %d\n", DatabaseMethodName(index), error);
    ThrowDatabaseMethodError(index, error);
  }
  PrintErrors(*errors.GetContext());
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
  // Database methods call commands: the catalogue is read once for the program's life.
  static const bool sCatalogue = LoadApplicationCommandCatalogue();
  if (!sCatalogue) return kExitNotOpened;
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
