// The database object as the shell's folders, settings and database parameters see it
// (IQ7ShellDatabase): its name and files, its kind and host, and its parameters record.
// Each database object owns one view; the views of a component and its host answer for
// each other, and its settings layers (those of the running application database).
#pragma once

#include "app/settings/IQ7ShellDatabase.h"

namespace q7 {

class VQ7StructureDatabase;

class VQ7ShellDatabaseView : public IQ7ShellDatabase {
 public:
  explicit VQ7ShellDatabaseView(VQ7StructureDatabase* database) : fDatabase(database) {}

  void GetName(vkit::VString& outName, bool withoutExtension) const override;
  bool GetStructureFilePath(vkit::VFilePath& outFile) const override;
  bool GetDataFilePath(vkit::VFilePath& outFile) const override;
  bool IsRemote() const override;
  bool IsComponent() const override;
  IQ7ShellDatabase* GetHostDatabase() override;
  IQ7ShellDatabase* GetHostDatabase_application() override;
  bool IsDialQ7() const override;
  bool WithUnicodeTokens() const override;
  bool HasParameters() const override;
  // The 32-bit field at bytes 8-11 of the parameters record.
  vkit::sLONG GetStructureVersion() const override;
  vkit::VPreferences* GetSettings() const override;
  vkit::VPreferences* GetStructureSettings() const override;
  vkit::VPreferences* GetUserSettings() const override;
  vkit::VPreferences* GetUserSettingsOfDataFile() const override;

 private:
  VQ7StructureDatabase* fDatabase;
};

}  // namespace q7
