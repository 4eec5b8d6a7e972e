// The server of a built client: the package's server shortcut "Database/EnginedServer.Q7link",
// a search of the local network for the database published under the client's publish
// name, and, for a read-only client (which may not write into its package), the last server
// it used ("lastServer.xml" in the user's product folder). The login the client remembers
// is a user name in "<publish name>.mdp" in the remote favourites folder and its password
// and digest in the credential store (ShortcutFiles.h). Nothing here shows or reports.
#pragma once

#include "database/startup/BuiltApplication.h"
#include "database/startup/StartupChoice.h"
#include "database/startup/VDatabaseStartupParameters.h"

namespace q7 {

struct RememberedLogin {
  vkit::VString fUser, fPassword, fDigest;
};

vkit::VFilePath GetEnginedServerShortcutPath(const VQ7BuiltApplication& app);
vkit::VFilePath GetLastServerFilePath(const VQ7BuiltApplication& app, bool createFolder = false);
// "<name>.mdp" in the remote favourites folder; empty for a name that is no file name.
vkit::VFilePath GetRememberedLoginPath(const VQ7BuiltApplication& app, const vkit::VString& name, bool createFolder = false);

// The server the package shortcut names: its address, the publish name with its "^" made to
// agree with the shortcut's, and the remembered login (when outLogin is given). True when
// the address has a host.
bool GetParamsEnginedClient(const VQ7BuiltApplication& app, vkit::VString& outAddress, vkit::VString& outDatabase,
                            RememberedLogin* outLogin = nullptr);
// Saves the server (package shortcut, or "lastServer.xml" for a read-only client) unless
// loginOnly, and, when login is given, the remembered login (an empty one forgets it).
void SetParamsEnginedClient(const VQ7BuiltApplication& app, const vkit::VString& database, const vkit::VString& address,
                            const RememberedLogin* login = nullptr, bool loginOnly = false);

// Looks on the network for the database published under the publish name, for at most ten
// seconds; true with its name and address when found.
bool FindBroadcastEnginedServer(const VQ7BuiltApplication& app, vkit::VString& outDatabase, vkit::VString& outAddress);
// The last server a read-only client used; false when the file is missing or unreadable.
bool LoadParamsEnginedClient(const VQ7BuiltApplication& app, VDatabaseStartupParameters& params);

// The server a built client connects to, written into params with the remembered login;
// false (params as the launch left them) when none was found or the option key is down.
bool GetEngineClientDataBase(const VQ7BuiltApplication& app, const SystemStartupSources& sources,
                             VDatabaseStartupParameters& params, bool optionKey);
bool GetEngineClientDataBase_ReadOnly(const VQ7BuiltApplication& app, const SystemStartupSources& sources,
                                      VDatabaseStartupParameters& params, bool optionKey);

}  // namespace q7
