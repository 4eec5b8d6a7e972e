// The settings of the application database: the structure settings (resource 'DBSt' 0),
// the user settings beside the structure and those beside the data file (each layer shows
// its parent's values where it has none), the user's preferences for the database, and
// what applying the settings changes in the running system.
#include "app/processes/VQ7Scheduler.h"
#include "app/settings/Q7DatabaseSettings.h"
#include "app/settings/Q7FileNames.h"
#include "app/settings/Q7Folders.h"
#include "app/settings/Q7SettingsKeys.h"
#include "database/VDBSettingsDelegate.h"
#include "database/application/AllowDenySettings.h"
#include "database/application/ApplicationErrors.h"
#include "database/application/VQ7Database_application_impl.h"
#include "platform/application/VFilePreferencesDelegate.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/files/VFile.h"
#include "platform/bedrock/files/VFolder.h"

namespace q7 {

using namespace vkit;

namespace {

// The folder "Preferences" beside a file, created when missing; none when it cannot be had.
VRefPtr<VFolder> RetainPreferencesFolderBeside(const VFilePath& file) {
  VFilePath parent;
  if (!file.IsFile() || !file.GetParent(parent)) return {};
  VRefPtr<VFolder> folder = AdoptRef(new VFolder(VFolder(parent), VString("Preferences")));
  StErrorContextInstaller quiet(false, true);
  if (!folder->Exists() && folder->Create() != VE_OK) return {};
  return folder;
}

// A settings layer kept in the user settings file of the folder, under parent. A file that
// is missing or cannot be read leaves the layer empty, showing its parent's values.
VRefPtr<VPreferences> CreateUserSettingsLayer(const VFolder& folder, VPreferences* parent) {
  VFile file(folder, VString("settings.") + kQ7SettingsExtension);
  VRefPtr<VFilePreferencesDelegate> delegate = AdoptRef(new VFilePreferencesDelegate(file));
  StErrorContextInstaller quiet(false, true);
  return AdoptRef(VPreferences::Create(delegate.Get(), parent));
}

}  // namespace

VPreferences* VQ7Database_application_impl::GetSettingsLayer(ESettingsLayer layer) const {
  switch (layer) {
    case ESettingsLayer::Database:
      if (fUserDataSettings) return fUserDataSettings.Get();
      if (fUserSettings) return fUserSettings.Get();
      return fStructureSettings.Get();
    case ESettingsLayer::Structure: return fStructureSettings.Get();
    case ESettingsLayer::User: return fUserSettings.Get();
    case ESettingsLayer::UserOfDataFile: return fUserDataSettings.Get();
  }
  return nullptr;
}

bool VQ7Database_application_impl::_Init_Settings() {
  // A settings resource that cannot be read is damaged: the open stops rather than run
  // with settings nobody chose.
  VValueBag stored;
  if (!VDBSettingsDelegate::ReadPreferences(fContainer, stored)) {
    ThrowError(VE_DB_SETTINGS_DAMAGED, fStructureFile.GetPath());
    return false;
  }
  VRefPtr<VPreferences> defaults;
  if (VRefPtr<VFile> file = AdoptRef(VPreferences::RetainDefaultPreferencesFile(kQ7SettingsExtension)))
    defaults = AdoptRef(VPreferences::Create(file.Get()));
  VRefPtr<VDBSettingsDelegate> delegate = AdoptRef(new VDBSettingsDelegate(fContainer));
  fStructureSettings = AdoptRef(VPreferences::Create(delegate.Get(), defaults.Get()));
  if (!fStructureSettings) return false;
  if (fStructureSettings->GetValue(SettingsDatabaseMisc::allow_user_settings)) {
    // A folder that cannot be had leaves the user layer out.
    if (VRefPtr<VFolder> folder = RetainPreferencesFolderBeside(fStructureFile))
      fUserSettings = CreateUserSettingsLayer(*folder, fStructureSettings.Get());
  }
  fUnicodeMode = fStructureSettings->GetValue(SettingsDatabaseMisc::unicode_mode);
  fExecuteHostDatabaseEvent = fStructureSettings->GetValue(SettingsGeneral::execute_host_database_event);
  return true;
}

bool VQ7Database_application_impl::_Init_UserDataSettings() {
  if (fStructureSettings && fStructureSettings->GetValue(SettingsDatabaseMisc::allow_user_settings)) {
    if (VRefPtr<VFolder> folder = RetainPreferencesFolderBeside(GetDataFile())) {
      // Under the user settings; under the structure settings when the user layer could
      // not be placed, so that the structure's values still show through.
      VPreferences* parent = fUserSettings ? fUserSettings.Get() : fStructureSettings.Get();
      fUserDataSettings = CreateUserSettingsLayer(*folder, parent);
    }
  }
  return GetSettings() != nullptr;
}

bool VQ7Database_application_impl::_Init_UserPrefs() {
  StErrorContextInstaller quiet(false, true);
  VRefPtr<VFolder> folder = AdoptRef(RetainQ7Folder(kQ7Folder_UserDatabasePrefs, true, GetShellView()));
  if (folder) {
    VFile current(*folder, VString("preferences v15.") + kQ7PreferencesExtension);
    VFile earlier(*folder, VString("preferences.") + kQ7PreferencesExtension);
    // The file of the earlier name is copied once; it stays where it is.
    if (!current.Exists() && earlier.Exists()) earlier.CopyTo(current.GetPath());
    fUserPrefs = AdoptRef(VPreferences::Create(&current));
  }
  if (!fUserPrefs) fUserPrefs = AdoptRef(VPreferences::Create());
  return bool(fUserPrefs);
}

void VQ7Database_application_impl::_ConnectSettingsSignals() {
  for (VPreferences* layer : {fStructureSettings.Get(), fUserSettings.Get(), fUserDataSettings.Get()}) {
    if (layer) layer->GetSignal_Changed().Connect([this](VPreferences*) { _Signaled_SettingsHaveChanged(); }, nullptr,
                                                  eSignal_Direct, this);
  }
  fSettingsConnected = true;
}

void VQ7Database_application_impl::_DisconnectSettingsSignals() {
  if (!fSettingsConnected) return;
  for (VPreferences* layer : {fStructureSettings.Get(), fUserSettings.Get(), fUserDataSettings.Get()})
    if (layer) layer->GetSignal_Changed().DisconnectOwner(this);
  fSettingsConnected = false;
}

void VQ7Database_application_impl::_Signaled_SettingsHaveChanged() {
  VRefPtr<VPreferences> settings(GetSettings());
  if (!settings) return;
  settings->Lock();
  fAutoRegisterClients = settings->GetValue(SettingsServer::auto_register_clients);
  fPreventForeignDrops = settings->GetValue(SettingsInterfaceMisc::prevent_drop_not_coming_from_q7);
  fPeriodAndCommas = settings->GetValue(SettingsDatabaseMisc::period_and_commas_in_numerics);
  fFieldsEnterable = settings->GetValue(SettingsInterfaceMisc::fields_enterable_in_dialogs);
  fUseGroupsForRadioButtons = !settings->GetValue(SettingsInterfaceMisc::radio_buttons_grouped_by_name);
  fNestedTransactions = settings->HasAttribute(SettingsDatabaseMisc::allow_nested_transactions) &&
                        settings->GetValue(SettingsDatabaseMisc::allow_nested_transactions);
  // The process scheduler's values for this kind of program.
  if (VQ7Scheduler* scheduler = VQ7Scheduler::Get()) {
    sWORD busyPullInterval = 0, busyPullWait = 0, idlePullWait = 0;
    LoadSchedulerValues(-1, busyPullInterval, busyPullWait, idlePullWait, settings.Get());
    scheduler->SetSettings(busyPullInterval, busyPullWait, idlePullWait);
  }
  SetupServerAllowDenyForSettings(settings.Get());
  settings->Unlock();
}

}  // namespace q7
