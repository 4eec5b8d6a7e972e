// The storage of a remote client's database settings: an XML file ("preferences" root) in
// the server's "Preferences" folder next to the structure (kind 42) or next to the data
// file (kind 51), read and written whole through the server. Failures show only as the
// results (false, none); the exchange's errors are discarded.
#pragma once

#include "app/settings/IQ7ShellDatabase.h"
#include "platform/application/IPreferencesDelegate.h"

namespace q7 {

class VDBRemoteSettingsDelegate : public vkit::VObject, public vkit::IPreferencesDelegate {
 public:
  // structureSide: the folder next to the structure, else the one next to the data file.
  // The database is not retained.
  VDBRemoteSettingsDelegate(IQ7ShellDatabase* database, const vkit::VString& fileName, bool structureSide);

  bool DoWritePreferences(const vkit::VValueBag* bag) override;
  vkit::VValueBag* DoReadPreferences() override;
  // The settings are never read again on their own.
  vkit::VValueBag* DoReadPreferencesIfNecessary() override { return nullptr; }

  vkit::sLONG GetFolderKind() const { return fFolderKind; }

 private:
  IQ7ShellDatabase* fDatabase;
  vkit::VString fFileName;
  vkit::sLONG fFolderKind;
};

}  // namespace q7
