#include "database/launch/LaunchSequence.h"

#include "app/VQ7CommandLine.h"
#include "database/application/StartupRun.h"
#include "database/launch/StartupOpen.h"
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
  SystemStartupSources sources;
  sources.fCommandLineValues = values;
  for (const VString& text : GetLaunchDocuments()) sources.fLaunchDocuments.push_back(PathFromCommandLine(text));
  VRefPtr<VDatabaseStartupParameters> params = AdoptRef(new VDatabaseStartupParameters);
  if (GetEngineDataBase(app, sources, *params)) return params.Forget();
  params = AdoptRef(new VDatabaseStartupParameters);
  if (GetSystemStartupDatabase(sources, *params)) return params.Forget();
  if (app.fIsEnginedClient) {
    outProblem = VString("cannot reach the server of ") + (app.fPublishName.IsEmpty() ? app.fBuildName : app.fPublishName);
    return nullptr;
  }
  VString structure;
  if (values && values->GetPropertyAsString(VString("structure"), structure) && !structure.IsEmpty())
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
    VRefPtr<VQ7Database_application_impl> database = TryOpenFile(params, nullptr);
    if (database) TellDataFileOpened(VQ7BuiltApplication::Get(), database->GetDataFile());
    return database;
  };
  SetStartupChoiceHooks(std::move(hooks));
}

}  // namespace q7
