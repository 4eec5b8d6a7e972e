// The application object of the Q7 program: the toolbox application that parses the
// program's command line into the command-line values object and runs the application.
#pragma once

#include "platform/application/VApplication.h"
#include "platform/application/VPreferences.h"
#include "platform/bedrock/json/VJSONObject.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/components/CComponent.h"

namespace q7 {

class VQ7Application : public vkit::VApplication {
 public:
  VQ7Application();

  // The values of the command line ("structure", "data", "custom-dialog",
  // "custom-dialog-param"), or none before a successful parse.
  vkit::VJSONObject* GetCommandLineValues() const { return fCommandLineValues.Get(); }
  // "Q7 <version>", as --version prints it.
  vkit::VString GetVersionText() const;

  // The application preferences file ("Q7 Preferences v16.Q7Preferences" in the user's
  // preferences folder), or none when that folder cannot be had.
  vkit::VFile* RetainPreferencesFile() const;
  // Opens the preferences, first carrying over the preferences and shortcuts files of an
  // earlier version; true when the application then holds preferences.
  bool DoInitPreferences();
  // The application folder of a kind, without a database.
  vkit::VFolder* RetainQ7Folder(vkit::sLONG kind, bool create) const;
  // "Q7 Window Bounds v16" inside parent: a new folder object, not created on disk.
  vkit::VFolder* RetainWindowBoundsFolder(const vkit::VFolder& parent) const;
  // Whether the editor being reopened is this one (editor type 1 method, 2 form); false
  // while no editor is being restored.
  bool IsRestoringEditor(vkit::sLONG editorType, vkit::sLONG editorID) const;

 protected:
  bool DoInit(vkit::uLONG options) override;
  vkit::sLONG DoParseCommandLine(vkit::VCommandLineParser& parser) override;
  void DoRun() override;

 private:
  // Loads the components folder and keeps the 'LDAP' component; without it the start fails
  // with status 1 and one line on the standard error.
  bool RetainLDAPComponent();

  vkit::VRefPtr<vkit::VJSONObject> fCommandLineValues;
  vkit::VRefPtr<vkit::CComponent> fLDAPComponent;
  // The editor being reopened ("id", "type", "previousTabID", "previousTabType"); none yet.
  vkit::VRefPtr<vkit::VJSONObject> fEditorRestoring;
};

}  // namespace q7
