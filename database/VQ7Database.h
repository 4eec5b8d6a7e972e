// An open database as the legacy runtime sees it, and the two databases the application
// keeps open: the running application database and the built-in dialogs database.
// The database application installs them as it opens and closes them.
#pragma once

#include "platform/bedrock/files/VFilePath.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class CPseudoResContainer;
class IQ7Database;

class VQ7Database {
 public:
  virtual ~VQ7Database() = default;
  // The database's name: its structure file's name, without the extension when asked.
  virtual void GetName(vkit::VString& outName, bool withoutExtension) const = 0;
  // An item of a localized string list with the database's own localization; true when
  // found, the text unchanged otherwise.
  virtual bool LocalizeStrSharpCode(vkit::sWORD list, vkit::sWORD item, vkit::VString& outText) const = 0;
  // Re-reads the database parameters from the structure's resources.
  virtual void ReloadParam() = 0;
  // Whether the connection to the server was lost (a request ended in a critical network
  // error); structure resources are not stored while it is.
  virtual bool IsServerConnectionLost() const { return false; }

  // Whether method code is stored with UTF-8 token strings (else Mac Roman, as older
  // versions read it).
  virtual bool WithUnicodeTokens() const { return true; }
  // The container of the database's own structure resources (not owned), or null.
  virtual CPseudoResContainer* GetResourceContainer() const { return nullptr; }
  // Whether this is a remote client's database.
  virtual bool IsRemote() const { return false; }
  // The running application database that hosts this one (itself for that database).
  virtual VQ7Database* GetHostDatabase_application() { return this; }
  // The database that hosts this one when it is a component's; itself otherwise.
  virtual VQ7Database* GetHostDatabase() { return this; }
  // Whether this client's server differs from it in byte order.
  virtual bool ClientNeedsByteSwap() const { return false; }
  // The ID of the project method of that name: 0 when there is none, -1 when the
  // database has no method list.
  virtual vkit::sLONG GetMethodIDFromName(const vkit::VString& name) const {
    (void)name;
    return -1;
  }
  // Sets the version field of the parameters record (its 32-bit field at offset 4)
  // through a parameters edit (access mode 1, no user lock), which writes the record;
  // false when the edit was refused or the database is a remote client's.
  virtual bool SetParamVersion(vkit::sLONG version) {
    (void)version;
    return false;
  }
  // The folder of the database's structure file; false when it has none (a database
  // without file, or a remote one).
  virtual bool GetStructureFolder(vkit::VFilePath& outFolder) const {
    outFolder.Clear();
    return false;
  }
  // Whether this database is a component of another, and whether such a component may run
  // the commands that change its host.
  virtual bool IsComponent() const { return false; }

  // Forms: the ID of the form of that name of the table (0: a project form), 0 for none;
  // whether the current user may use it; whether a form of that name is described in
  // JSON in the database's folder.
  virtual vkit::sLONG GetFormIDFromName(vkit::sWORD table, const vkit::VString& name) const {
    (void)table;
    (void)name;
    return 0;
  }
  virtual bool IsFormAllowed(vkit::sWORD table, vkit::sLONG formID) const {
    (void)table;
    (void)formID;
    return true;
  }
  virtual bool HasJSONForm(vkit::sWORD table, const vkit::VString& name) const {
    (void)table;
    (void)name;
    return false;
  }
  virtual bool IsUnrestrictedAccessToHostFromCommands() const { return false; }
  // The project method catalogue changed (a method added, removed, renamed or edited):
  // compiled code is out of date and calls by name must look their method up again.
  virtual void MethodsChanged() {}
  // The same database as the process layer sees it, when it runs the language.
  virtual IQ7Database* GetProcessDatabase() { return nullptr; }
  // Whether a process may open a transaction inside a running one (the database setting
  // "allow_nested_transactions"; false when the settings hold no value).
  virtual bool AreMultiLevelTransactionsAllowed() const { return false; }
};

// The running application database, or null when none is open.
VQ7Database* GetApplicationDatabase();
void SetApplicationDatabase(VQ7Database* database);
// The built-in dialogs database, or null when it is not open.
VQ7Database* GetDialogsDatabase();
void SetDialogsDatabase(VQ7Database* database);

}  // namespace q7
