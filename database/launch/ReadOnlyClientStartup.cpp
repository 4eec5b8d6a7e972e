#include "database/launch/ReadOnlyClientStartup.h"

#include "clientserver/IQ7ServerFinder.h"
#include "database/VQ7LocalizationManager.h"
#include "database/launch/StartupOpen.h"
#include "database/startup/StartupDialogs.h"
#include "platform/bedrock/errors/VErrorContext.h"

namespace q7 {

using namespace vkit;

namespace {

const char* const kFailed = "ClientConnectionToServerFailed";
const char* const kFailedPick = "ClientConnectionToServerFailedUserPicksAlternateServer";

VString FallbackText(const char* key) {
  return VString(std::string(key) == kFailed
                     ? "The connection to the server {serverName}{serverPath} failed."
                     : "The connection to the server {serverName}{serverPath} failed. Select another server?");
}

}  // namespace

VString ClientConnectionMessage(const char* key, const VString& serverName, const VString& address) {
  VString text;
  LocalizeQ7String(VString(key), text);
  if (text.IsEmpty() || text.Std().starts_with(u":xliff:")) text = FallbackText(key);
  VValueBag values;
  values.SetString(VString("serverName"), serverName);
  VString host;
  sLONG port = -1;
  ParseTransportAddress(address, host, port);
  if (!host.IsEmpty()) values.SetString(VString("serverPath"), VString(" (") + address + VString(")"));
  else text = VString([&] {
      std::u16string s = text.Std();
      const std::u16string placeholder = u"{serverPath}";
      for (size_t at; (at = s.find(placeholder)) != std::u16string::npos;) s.erase(at, placeholder.size());
      return s;
    }());
  text.Format(values);
  return text;
}

VRefPtr<VQ7Database_application_impl> TryInitMergedClientDbApp(const VQ7BuiltApplication& app,
                                                                VDatabaseStartupParameters& params, bool* outStop) {
  bool stop = false;
  if (!app.fIsEnginedClient || !app.fReadOnlyApp) {
    if (outStop) *outStop = false;
    return {};
  }
  VRefPtr<VQ7Database_application_impl> database;
  IQ7StartupDialogs& dialogs = GetStartupDialogs();
  if (params.IsRemote() || params.fStructureFile.IsFile()) {
    database = TryOpenFile(&params, &stop);
    if (database || stop) {
      if (outStop) *outStop = stop;
      return database;
    }
  }
  VString name = app.fPublishName, address = params.GetServerPath();
  if (!app.fServerSelectionAllowed && !dialogs.IsOptionKeyDown()) {
    dialogs.Alert(ClientConnectionMessage(kFailed, name, address));
    if (outStop) *outStop = true;
    return {};
  }
  bool quit = false;
  for (;;) {
    if (!dialogs.IsOptionKeyDown() && app.fServerSelectionAllowed) {
      quit = !dialogs.Confirm(ClientConnectionMessage(kFailedPick, name, address));
      stop = quit;
    }
    if (stop || (quit && !dialogs.IsOptionKeyDown())) break;
    VString chosenName, chosenAddress;
    bool clearCache = false;
    std::vector<uint8_t> resolved;
    if (!dialogs.SelectServer(chosenName, chosenAddress, clearCache)) {
      stop = true;
      break;
    }
    GetServerFinder().FindAddress(chosenAddress, resolved);
    params.SetServerToConnect(chosenName, chosenAddress, resolved);
    params.fClearCacheFolder = clearCache;
    {
      StErrorContextInstaller silent(false, true);
      database = TryOpenFile(&params, &stop);
    }
    if (database) break;
    params.GetServerName(name);
    address = params.GetServerPath();
    if (stop) break;
  }
  if (outStop) *outStop = stop;
  return database;
}

}  // namespace q7
