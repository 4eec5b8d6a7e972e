// What the shell's folders, settings and database parameters ask of an open database
// (the database application's database object implements it). The application keeps one
// slot for the running application database.
#pragma once

#include <vector>

#include "platform/bedrock/errors/VError.h"
#include "platform/bedrock/files/VFilePath.h"
#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/text/VString.h"

namespace vkit {
class VFolder;
class VPreferences;
}  // namespace vkit

namespace q7 {

// A user lock on a design object of a database (here: its settings), held while retained.
class IQ7UserLock : public vkit::VRefCountedObject {};

class IQ7ShellDatabase {
 public:
  virtual ~IQ7ShellDatabase() = default;

  // The database's name (its structure file's name, without extension when asked).
  virtual void GetName(vkit::VString& outName, bool withoutExtension) const = 0;
  // The structure file and the data file; false when the database has none.
  virtual bool GetStructureFilePath(vkit::VFilePath& outFile) const = 0;
  virtual bool GetDataFilePath(vkit::VFilePath& outFile) const = 0;

  virtual bool IsRemote() const { return false; }
  virtual bool IsComponent() const { return false; }
  // The database that hosts a component (itself otherwise) and the running application
  // database that hosts this one (itself for that database).
  virtual IQ7ShellDatabase* GetHostDatabase() { return this; }
  virtual IQ7ShellDatabase* GetHostDatabase_application() { return this; }
  // The built-in dialogs database, and whether it is a plug-in's dialogs database.
  virtual bool IsDialQ7() const { return false; }
  virtual bool IsDialQ7ForPlugin() const { return false; }
  // A plug-in dialogs database's own resources folder (retained), or null.
  virtual vkit::VFolder* RetainResourcesFolder() const { return nullptr; }

  // The database settings as read (the user settings of the data file, else the user
  // settings, else the structure settings); null when the database has none. Not retained.
  virtual vkit::VPreferences* GetSettings() const { return nullptr; }
  // The settings objects a writer writes into; null when missing.
  virtual vkit::VPreferences* GetStructureSettings() const { return nullptr; }
  virtual vkit::VPreferences* GetUserSettings() const { return nullptr; }
  virtual vkit::VPreferences* GetUserSettingsOfDataFile() const { return nullptr; }

  // Takes the database-settings user lock (or adopts the one given) for a writer; null
  // when it cannot be had. Retained for the caller.
  virtual IQ7UserLock* RetainDatabaseSettingsLock(IQ7UserLock* given) {
    if (given) given->Retain();
    return given;
  }

  virtual bool WithUnicodeLanguage() const { return true; }
  virtual bool WithUnicodeTokens() const { return true; }
  virtual bool WithDotSyntax() const { return true; }
  // Whether the database has a parameters record, and its structure version (the 32-bit
  // field at bytes 8-11 of 'PRQ7' id 0).
  virtual bool HasParameters() const { return false; }
  virtual vkit::sLONG GetStructureVersion() const { return 0; }
  // The database's right-to-left preference.
  virtual void SetPrefRTOL(vkit::sLONG value) { (void)value; }

  // A remote client's files on the server: the file of that name in the server's folder of
  // that kind, read whole or written whole over the calling process's connection. Until
  // the connection layer implements them, nothing is reachable.
  virtual vkit::VError ReadFileOnServer(vkit::sLONG folderKind, const vkit::VString& name,
                                        std::vector<vkit::uBYTE>& outData) {
    (void)folderKind;
    (void)name;
    outData.clear();
    return kNoServerFiles;
  }
  virtual vkit::VError WriteFileOnServer(vkit::sLONG folderKind, const vkit::VString& name,
                                         const std::vector<vkit::uBYTE>& data) {
    (void)folderKind;
    (void)name;
    (void)data;
    return kNoServerFiles;
  }
  static constexpr vkit::VError kNoServerFiles = vkit::MAKE_VERROR(vkit::FourCC("q7cs"), 4);
};

// The running application database, or null when none is open (installed by the database
// application as it opens and closes it).
IQ7ShellDatabase* GetRunningShellDatabase();
void SetRunningShellDatabase(IQ7ShellDatabase* database);

}  // namespace q7
