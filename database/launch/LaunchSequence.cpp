#include "database/launch/LaunchSequence.h"

#include "app/VQ7CommandLine.h"
#include "database/application/StartupRun.h"
#include "database/launch/ReadOnlyClientStartup.h"
#include "database/launch/StartupOpen.h"
#include "database/startup/StartupDialogs.h"
#include "database/startup/BuiltApplicationDatabase.h"
#include "database/startup/DataPathMapping.h"
#include "platform/bedrock/errors/VErrorContext.h"

namespace q7 {

using namespace vkit;

VDatabaseStartupParameters* ReadSystemStartupParameters(VQ7BuiltApplication& app, const VJSONObject* values,
                                                        VString& outProblem) {
  app.InitDatabaseOutsidePackage();
  app.PrepareDatabaseOutsidePackage();
  {
    StErrorContextInstaller errors(false, true);
    if (!app.ReadSettings()) {
      outProblem = app.GetSettingsFilePath().GetPath() + VString(": Invalid datafile path storage/lookup mode");
      return nullptr;
    }
  }
  const SystemStartupSources sources = MakeSystemStartupSources(values, GetLaunchDocuments());
  VRefPtr<VDatabaseStartupParameters> params = AdoptRef(new VDatabaseStartupParameters);
  if (GetEngineDataBase(app, sources, *params)) return params.Forget();
  params = AdoptRef(new VDatabaseStartupParameters);
  if (GetSystemStartupDatabase(sources, *params)) return params.Forget();
  // A built client starts even without a server: its first process says so.
  if (app.fIsEnginedClient) return params.Forget();
  VString structure;
  if (!sources.fLaunchURLs.empty())
    // Not repeated: a URL may carry a password.
    outProblem = VString("the URL given names no database to open");
  else if (values && values->GetPropertyAsString(VString("structure"), structure) && !structure.IsEmpty())
    outProblem = structure + VString(": no database structure, package folder or shortcut to open");
  else
    outProblem = VString("no structure file or shortcut file given");
  return nullptr;
}

void TellDataFileOpened(VQ7BuiltApplication& app, const VFilePath& dataFile) {
  if (!dataFile.IsFile()) return;
  SaveDataFilePathMapping(app, app.GetExecutablePath(), dataFile);
  app.UpdateDatabaseOutsidePackageLink(dataFile, false);
}

void InstallStartupChoice() {
  StartupChoiceHooks hooks;
  hooks.fChoose = [](const VJSONObject* values, VString& problem) {
    return ReadSystemStartupParameters(VQ7BuiltApplication::Get(), values, problem);
  };
  hooks.fOpen = [](VDatabaseStartupParameters* params) {
    VQ7BuiltApplication& app = VQ7BuiltApplication::Get();
    VRefPtr<VQ7Database_application_impl> database;
    if (app.fIsEnginedClient && app.fReadOnlyApp) {
      database = TryInitMergedClientDbApp(app, *params, nullptr);
    } else if (app.fIsEnginedClient && !NamesDatabase(*params)) {
      // The server selection of a client that found no server answers as cancelled.
      GetStartupDialogs().Alert(VString("cannot reach the server of ") +
                                (app.fPublishName.IsEmpty() ? app.fBuildName : app.fPublishName));
    } else {
      database = TryOpenFile(params, nullptr);
    }
    if (database) TellDataFileOpened(VQ7BuiltApplication::Get(), database->GetDataFile());
    return database;
  };
  SetStartupChoiceHooks(std::move(hooks));
}

}  // namespace q7
