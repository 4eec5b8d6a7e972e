#include "app/VQ7Application.h"

#include <cstdio>

#include "app/VQ7CommandLine.h"
#include "app/VQ7DatabaseStarter.h"
#include "app/settings/Q7ApplicationPreferences.h"
#include "app/settings/Q7FileNames.h"
#include "app/settings/Q7Folders.h"

namespace q7 {

using namespace vkit;

VQ7Application::VQ7Application() { SetProductName(VString("Q7")); }

VString VQ7Application::GetVersionText() const { return GetProductName() + VString(" ") + GetVersion(); }

bool VQ7Application::DoInit(uLONG options) { return DoInitPreferences(); }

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
