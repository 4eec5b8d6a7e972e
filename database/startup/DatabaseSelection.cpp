#include "database/startup/DatabaseSelection.h"

#include "app/VQ7RestartRequest.h"
#include "clientserver/IQ7ServerFinder.h"
#include "database/startup/BuiltClient.h"
#include "database/startup/StartupChoice.h"
#include "database/startup/StartupDialogs.h"

namespace q7 {

using namespace vkit;

namespace {

void Restart(const VDatabaseStartupParameters& params, const char* why) {
  VValueBag bag;
  params.SaveToBag(bag);
  RequestRestart(bag, VString(why));
}

}  // namespace

bool SelectDatabaseAndDataFile(VDatabaseStartupParameters& params) {
  params.fStructureFile.Clear();
  params.fCreateStructureFile = false;
  params.fDataFile.Clear();
  params.fCreateDataFile = false;
  return NamesDatabase(params);
}

bool SelectDatabaseAndDataFileAndRelaunch() {
  VDatabaseStartupParameters params;
  const bool chosen = SelectDatabaseAndDataFile(params);
  if (chosen) Restart(params, "open the chosen database");
  return chosen;
}

bool SelectDatabase_remote(const VQ7BuiltApplication& app, VDatabaseStartupParameters& params) {
  VString name, address;
  bool clearCache = false;
  std::vector<uint8_t> resolved;
  do {
    if (!GetStartupDialogs().SelectServer(name, address, clearCache)) return false;
  } while (!GetServerFinder().FindAddress(address, resolved));
  params.SetServerToConnect(name, address, resolved);
  params.fClearCacheFolder = clearCache;
  if (app.fIsEnginedClient && !app.fReadOnlyApp) SetParamsEnginedClient(app, name, address);
  return true;
}

bool SelectRemoteDatabaseAndRelaunch(const VQ7BuiltApplication& app) {
  VDatabaseStartupParameters params;
  const bool chosen = SelectDatabase_remote(app, params);
  if (chosen) Restart(params, "open the chosen server database");
  return chosen;
}

}  // namespace q7
