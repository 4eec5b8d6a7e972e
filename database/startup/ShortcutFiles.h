// The database shortcut files the program keeps for itself ("startup.q7link" of a database
// outside the package, a built client's "EnginedServer.Q7link" and "lastServer.xml", the
// remembered logins "<name>.mdp") and the secrets that go with them.
//
// A password or its digest is never written into such a file: it lives in the user's
// credential store, in an item named after the file's full path. A file written by an
// older version that holds one is still read: the secret moves to the store and the file
// is written again without it.
#pragma once

#include "database/startup/VDatabaseStartupParameters.h"

namespace q7 {

// Fills bag from the file (root "database_shortcut"), moving any secret it holds to the
// store; false (bag emptied) when the file is missing or does not load.
bool LoadShortcutBag(const vkit::VFilePath& file, vkit::VValueBag& bag);
// Writes the bag as the file, without "password" nor "md5_password"; creates the folder.
vkit::VError WriteShortcutBag(const vkit::VFilePath& file, const vkit::VValueBag& bag);
// The parameters of the file (a new reference), or null when it is missing or does not
// load. The login secrets come from the store.
VDatabaseStartupParameters* ReadShortcutFile(const vkit::VFilePath& file);
// The same into params; false (params untouched) when the file is missing or does not load.
bool LoadShortcutFile(const vkit::VFilePath& file, VDatabaseStartupParameters& params);

// The password and digest remembered for the file; false when the store holds neither.
bool FindLoginSecrets(const vkit::VFilePath& file, vkit::VString& outPassword, vkit::VString& outDigest);
// Remembers them (both empty: forgets them).
vkit::VError StoreLoginSecrets(const vkit::VFilePath& file, const vkit::VString& password, const vkit::VString& digest);

}  // namespace q7
