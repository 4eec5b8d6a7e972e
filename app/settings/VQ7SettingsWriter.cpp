#include "app/settings/VQ7SettingsWriter.h"

namespace q7 {

using namespace vkit;

VQ7SettingsWriter::VQ7SettingsWriter(IQ7ShellDatabase* database, IQ7UserLock* userLock) {
  if (database && database->GetHostDatabase_application() == database) {
    fUserLock = AdoptRef(database->RetainDatabaseSettingsLock(userLock));
    VPreferences* settings = database->GetUserSettingsOfDataFile();
    if (!settings) settings = database->GetUserSettings();
    if (!settings) settings = database->GetStructureSettings();
    fSettings.Set(settings);
    if (fSettings) fSettings->Update();
  }
  if (!fSettings) fSettings = AdoptRef(VPreferences::Create());
}

VQ7SettingsWriter::~VQ7SettingsWriter() { fSettings->Flush(false); }

}  // namespace q7
