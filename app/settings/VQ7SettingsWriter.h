// A scoped writer of a database's settings: holds the database-settings user lock while it
// lives, exposes the settings to write (read again from their storage first) and writes
// them when it ends. An inner database (a component) gets settings in memory only: its
// writes go nowhere lasting and no lock is taken.
#pragma once

#include "app/settings/IQ7ShellDatabase.h"
#include "platform/application/VPreferences.h"

namespace q7 {

class VQ7SettingsWriter : public vkit::VObject {
 public:
  VQ7SettingsWriter(IQ7ShellDatabase* database, IQ7UserLock* userLock = nullptr);
  ~VQ7SettingsWriter();
  VQ7SettingsWriter(const VQ7SettingsWriter&) = delete;
  VQ7SettingsWriter& operator=(const VQ7SettingsWriter&) = delete;

  vkit::VPreferences* GetSettings() const { return fSettings.Get(); }
  IQ7UserLock* GetUserLock() const { return fUserLock.Get(); }

 private:
  vkit::VRefPtr<IQ7UserLock> fUserLock;
  vkit::VRefPtr<vkit::VPreferences> fSettings;
};

}  // namespace q7
