#include "app/VQ7Application.h"

#include <cstdio>

#include "app/VQ7CommandLine.h"
#include "app/VQ7DatabaseStarter.h"
#include "app/settings/Q7ApplicationPreferences.h"
#include "app/settings/Q7FileNames.h"
#include "app/settings/Q7Folders.h"
#include "platform/application/VProcessFolders.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/components/VComponentManager.h"

namespace q7 {

using namespace vkit;

VQ7Application::VQ7Application() { SetProductName(VString("Q7")); }

VString VQ7Application::GetVersionText() const { return GetProductName() + VString(" ") + GetVersion(); }

bool VQ7Application::DoInit(uLONG options) {
  if (!DoInitPreferences()) return false;
  return RetainLDAPComponent();
}

bool VQ7Application::RetainLDAPComponent() {
  // The components folder's libraries register their components; 'LDAP' must be among them.
  VString folder;
  if (VRefPtr<VFolder> components = AdoptRef(RetainFolder(kFolderNativeComponents))) {
    components->GetPath(folder, FPS_POSIX);
    StErrorContextInstaller quiet(false, true);  // a library that fails is told by its absence
    VComponentManager::LoadComponentsFolder(folder);
  }
  fLDAPComponent = AdoptRef(VComponentManager::RetainComponent(FourCC("LDAP")));
  if (fLDAPComponent) return true;
  // Where the start used to end silently, one line says what is missing.
  std::fprintf(stderr, "Q7: the component 'LDAP' is missing from the components folder %s\n",
               folder.IsEmpty() ? "(none)" : folder.ToUTF8().c_str());
  SetExitStatus(1);
  return false;
}

VFile* VQ7Application::RetainPreferencesFile() const { return RetainQ7PreferencesFile(); }

bool VQ7Application::DoInitPreferences() {
  VRefPtr<VFile> file = AdoptRef(RetainPreferencesFile());
  if (file) CarryOverPreferencesFiles();
  VRefPtr<VFile> defaults = AdoptRef(VPreferences::RetainDefaultPreferencesFile(kQ7PreferencesExtension));
  VRefPtr<VPreferences> prefs = AdoptRef(VPreferences::Create(file.Get(), defaults.Get()));
  SetQ7ApplicationPreferences(prefs.Get());
  if (prefs) prefs->TellPrefsHaveChanged();
  return GetQ7ApplicationPreferences() != nullptr;
}

VFolder* VQ7Application::RetainQ7Folder(sLONG kind, bool create) const { return q7::RetainQ7Folder(kind, create, nullptr); }

VFolder* VQ7Application::RetainWindowBoundsFolder(const VFolder& parent) const {
  return q7::RetainWindowBoundsFolder(parent);
}

bool VQ7Application::IsRestoringEditor(sLONG editorType, sLONG editorID) const {
  if (!fEditorRestoring) return false;
  VString type;
  if (!fEditorRestoring->GetPropertyAsString(VString("type"), type)) return false;
  const char* wanted = editorType == 1 ? "method" : editorType == 2 ? "form" : nullptr;
  Real id = 0;
  return wanted && type == VString(wanted) && fEditorRestoring->GetPropertyAsNumber(VString("id"), id) && id == editorID;
}

sLONG VQ7Application::DoParseCommandLine(VCommandLineParser& parser) {
  return ParseQ7CommandLine(parser, GetVersionText(), fCommandLineValues);
}

void VQ7Application::DoRun() {
  // The database layer installs what opens the database the command line names; without
  // it the program says so and ends with a failure status rather than pretending to run.
  if (const DatabaseStarter& starter = GetDatabaseStarter()) {
    SetExitStatus(starter(fCommandLineValues.Get()));
    return;
  }
  std::fprintf(stderr, "Q7: no database layer to open a database with\n");
  SetExitStatus(1);
}

}  // namespace q7
