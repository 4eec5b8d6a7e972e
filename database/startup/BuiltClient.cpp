#include "database/startup/BuiltClient.h"

#include <chrono>
#include <thread>

#include "clientserver/IQ7ServerFinder.h"
#include "database/startup/ShortcutFiles.h"
#include "database/startup/StartupChoice.h"
#include "platform/bedrock/files/VFile.h"

namespace q7 {

using namespace vkit;
namespace K = StartupParametersBagKeys;

namespace {

const VString kServerShortcutName("EnginedServer.Q7link");
const VString kLastServerName("lastServer.xml");

// The publish name with the shortcut's "^" (a database the resolver finds by name).
VString AgreeCaret(VString publish, const VString& shortcutName) {
  const bool wants = shortcutName.Std().starts_with(u"^");
  const bool has = publish.Std().starts_with(u"^");
  if (wants && !has) publish = VString("^") + publish;
  else if (!wants && has) publish = VString(publish.Std().substr(1));
  return publish;
}

VString HostOf(const VString& address) {
  VString host;
  sLONG port = -1;
  ParseTransportAddress(address, host, port);
  return host;
}

// Makes the address's port, when it has one, the port of the next connection.
void UsePortOf(const VString& address) {
  VString host;
  sLONG port = -1;
  ParseTransportAddress(address, host, port);
  if (port > 0) GetServerFinder().SetServerPortNumber(port);
}

VString Trimmed(const VString& text) {
  const std::u16string& s = text.Std();
  const size_t b = s.find_first_not_of(u' ');
  if (b == std::u16string::npos) return VString();
  return VString(s.substr(b, s.find_last_not_of(u' ') - b + 1));
}

void SaveServer(const VFilePath& file, const VString& database, const VString& address, bool setServer,
                const VQ7BuiltApplication& app, const VString& loginName, const RememberedLogin* login) {
  if (!file.IsFile()) return;
  VValueBag bag;
  LoadShortcutBag(file, bag);
  VDatabaseStartupParameters params;
  params.LoadFromBag(bag);
  if (setServer) params.SetServerToConnect(database, address);
  if (login) {
    const VFilePath mdp = GetRememberedLoginPath(app, loginName.IsEmpty() ? app.fPublishName : loginName, true);
    if (mdp.IsFile()) {
      VValueBag mdpBag;
      LoadShortcutBag(mdp, mdpBag);
      mdpBag.RemoveAttribute(VString(K::user_name));
      if (!login->fUser.IsEmpty()) mdpBag.SetString(VString(K::user_name), login->fUser);
      StoreLoginSecrets(mdp, login->fUser.IsEmpty() ? VString() : login->fPassword,
                        login->fUser.IsEmpty() ? VString() : login->fDigest);
      WriteShortcutBag(mdp, mdpBag);
    }
  }
  if (setServer) {
    params.SaveToBag(bag);
    WriteShortcutBag(file, bag);
  }
}

}  // namespace

VFilePath GetEnginedServerShortcutPath(const VQ7BuiltApplication& app) {
  if (!app.GetPackageFolder().IsFolder()) return {};
  return VFilePath(app.GetPackageFolder()).ToSubFolder(VString("Database")).ToSubFile(kServerShortcutName);
}

VFilePath GetLastServerFilePath(const VQ7BuiltApplication& app, bool createFolder) {
  const VFilePath folder = app.GetUserProductFolder(createFolder);
  return folder.IsFolder() ? VFilePath(folder).ToSubFile(kLastServerName) : VFilePath();
}

VFilePath GetRememberedLoginPath(const VQ7BuiltApplication& app, const VString& name, bool createFolder) {
  // The name comes from the build settings or a server: it must stay a name in the folder.
  if (!VFilePath::IsValidName(name) || name == VString(".") || name == VString("..")) return {};
  const VFilePath folder = app.GetRemoteFavoritesFolder(createFolder);
  return folder.IsFolder() ? VFilePath(folder).ToSubFile(name + VString(".mdp")) : VFilePath();
}

bool GetParamsEnginedClient(const VQ7BuiltApplication& app, VString& outAddress, VString& outDatabase,
                            RememberedLogin* outLogin) {
  VRefPtr<VDatabaseStartupParameters> shortcut = AdoptRef(ReadShortcutFile(GetEnginedServerShortcutPath(app)));
  VString name;
  if (!shortcut || (shortcut->GetServerName(name), name.IsEmpty())) return false;
  outAddress = shortcut->GetServerPath();
  outDatabase = AgreeCaret(app.fPublishName, name);
  const VFilePath mdp = GetRememberedLoginPath(app, app.fPublishName);
  if (outLogin && app.GetRemoteFavoritesFolder(false).IsFolder()) {
    RememberedLogin login;
    if (mdp.IsFile() && VFile(mdp).Exists()) {
      VRefPtr<VDatabaseStartupParameters> remembered = AdoptRef(ReadShortcutFile(mdp));
      if (remembered) remembered->GetLoginUser(login.fUser, login.fPassword, login.fDigest);
    } else {
      shortcut->GetLoginUser(login.fUser, login.fPassword, login.fDigest);
    }
    *outLogin = login;
  }
  return !HostOf(outAddress).IsEmpty();
}

void SetParamsEnginedClient(const VQ7BuiltApplication& app, const VString& database, const VString& address,
                            const RememberedLogin* login, bool loginOnly) {
  const VFilePath file = app.fReadOnlyApp ? GetLastServerFilePath(app, true) : GetEnginedServerShortcutPath(app);
  if (app.fReadOnlyApp && !app.fIsEnginedClient) return;
  SaveServer(file, database, address, !loginOnly, app, database, login);
}

bool FindBroadcastEnginedServer(const VQ7BuiltApplication& app, VString& outDatabase, VString& outAddress) {
  outDatabase.Clear();
  outAddress.Clear();
  if (!app.fIsEnginedClient || app.fBuildName.IsEmpty()) return false;
  IQ7ServerFinder& finder = GetServerFinder();
  if (!finder.OpenBroadcast()) return false;
  const auto start = std::chrono::steady_clock::now();
  bool found = false;
  while (!found && std::chrono::steady_clock::now() - start <= std::chrono::seconds(10)) {
    finder.DoBroadcast();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::vector<ServerAnswer> answers;
    finder.ReadBroadcast(answers);
    for (const ServerAnswer& answer : answers) {
      if (answer.fDatabaseName.EqualToString(app.fPublishName, false)) {
        outAddress = answer.fAddress;
        found = true;
        break;
      }
    }
  }
  finder.CloseBroadcast();
  if (found) outDatabase = app.fPublishName;
  return found;
}

bool LoadParamsEnginedClient(const VQ7BuiltApplication& app, VDatabaseStartupParameters& params) {
  if (!app.fIsEnginedClient) return false;
  VRefPtr<VDatabaseStartupParameters> last = AdoptRef(ReadShortcutFile(GetLastServerFilePath(app, true)));
  if (!last) return false;
  VString name;
  last->GetServerName(name);
  params.SetServerToConnect(name, last->GetServerPath());
  return true;
}

bool GetEngineClientDataBase(const VQ7BuiltApplication& app, const SystemStartupSources& sources,
                             VDatabaseStartupParameters& params, bool optionKey) {
  if (optionKey || !app.fIsEnginedClient) return false;
  // A shortcut or structure given at launch fills what it names.
  GetSystemStartupDatabase(sources, params);
  VString address, database;
  RememberedLogin login;
  std::vector<uint8_t> resolved;
  const bool fromShortcut = GetParamsEnginedClient(app, address, database, &login);
  bool found = fromShortcut && GetServerFinder().FindAddress(address, resolved);
  UsePortOf(address);
  if (!found) {
    if (!FindBroadcastEnginedServer(app, database, address)) return false;
    resolved.clear();
    if (!GetServerFinder().FindAddress(HostOf(address), resolved)) return false;
    SetParamsEnginedClient(app, database, address);
    params.SetServerToConnect(database, address, resolved);
    return true;
  }
  params.SetServerToConnect(database, address, resolved);
  params.SetLoginUser(login.fUser, login.fPassword, login.fDigest);
  return true;
}

bool GetEngineClientDataBase_ReadOnly(const VQ7BuiltApplication& app, const SystemStartupSources& sources,
                                      VDatabaseStartupParameters& params, bool optionKey) {
  if (!app.fIsEnginedClient || !app.fReadOnlyApp || optionKey) return false;
  // A shortcut or structure given at launch fills what it names.
  GetSystemStartupDatabase(sources, params);
  VString address, database;
  RememberedLogin login;
  std::vector<uint8_t> resolved;
  if (GetParamsEnginedClient(app, address, database, &login)) {
    address = Trimmed(address);
    UsePortOf(address);
    if (!GetServerFinder().FindAddress(address, resolved)) return false;
    params.SetServerToConnect(database, address, resolved);
    params.SetLoginUser(login.fUser, login.fPassword, login.fDigest);
    return true;
  }
  if (!address.IsEmpty()) UsePortOf(address);
  if (!FindBroadcastEnginedServer(app, database, address)) {
    VDatabaseStartupParameters last;
    if (!LoadParamsEnginedClient(app, last)) return false;
    last.GetServerName(database);
    address = last.GetServerPath();
  }
  params.SetServerToConnect(database, address);
  return true;
}

}  // namespace q7
