// The preferences manager: opens the application preferences or a database's settings
// dialog by kind, or at the page a path names (the paths of the language's settings
// window command), looked up in the resource file "PreferencesPages.xml" (root
// "prefs_pages": "item_legacy" old_path/new_path, "item" path/kind/page).
//
// The dialogs themselves belong to the dialog layer, which installs IQ7PreferencesDialogs;
// until then nothing opens.
#pragma once

#include "app/settings/IQ7ShellDatabase.h"
#include "platform/bedrock/files/VFile.h"
#include "platform/bedrock/kernel/VObject.h"

namespace q7 {

class IQ7PreferencesDialogs {
 public:
  virtual ~IQ7PreferencesDialogs() = default;
  // Brings the open preferences window ('PREF') to the front; false when none is open.
  virtual bool BringPreferencesWindowToFront() = 0;
  // Shows the dialog of that kind (1 application preferences, 2 to 4 database settings) at
  // the page. With outSaved, runs it modally, then closes it and tells whether it saved.
  virtual bool Show(vkit::sLONG kind, IQ7ShellDatabase* database, vkit::sLONG page, bool lockOtherPages,
                    bool* outSaved) = 0;
};
void SetQ7PreferencesDialogs(IQ7PreferencesDialogs* dialogs);

class VQ7Preferences : public vkit::VRefCountedObject {
 public:
  static VQ7Preferences* Get();

  void OpenQ7PreferencesDialog();
  // Kinds 2, 3 and 4 only.
  void OpenDatabaseSettingsDialog(IQ7ShellDatabase* database, vkit::sLONG kind);
  // The kind (1 without a database, else the one given, or 1 when the page's item says
  // so) and the page (1 when the path names none) of a page path.
  void GetPageAndKindForPath(const vkit::VString& path, IQ7ShellDatabase* database, vkit::sLONG kind,
                             vkit::sLONG& outKind, vkit::sLONG& outPage) const;
  // The same, with the pages file given (none: the application's resource).
  static void GetPageAndKindForPath(const vkit::VString& path, IQ7ShellDatabase* database, vkit::sLONG kind,
                                    const vkit::VFile* pagesFile, vkit::sLONG& outKind, vkit::sLONG& outPage);
  // Opens the dialog at the path's page; with outSaved (set to false first) it runs modally.
  void OpenPrefOrSettingsDialogForPath(const vkit::VString& path, IQ7ShellDatabase* database, vkit::sLONG kind,
                                       bool lockOtherPages, bool* outSaved);
  void SettingsHaveBeenReloaded(IQ7ShellDatabase* database) {}
};

}  // namespace q7
