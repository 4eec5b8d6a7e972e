#include "app/settings/Q7ApplicationPreferences.h"

#include <mutex>

#include "app/settings/Q7Folders.h"
#include "platform/bedrock/errors/VErrorContext.h"

namespace q7 {

using namespace vkit;

const char* const kQ7PreferencesFileName = "Q7 Preferences v16.Q7Preferences";
const char* const kQ7ShortcutsFileName = "Q7 Shortcuts v16.xml";

namespace {

// Earlier names, newest first (the oldest shortcuts name has no spaces).
const char* const kOlderPreferencesNames[] = {"Q7 Preferences v15.Q7Preferences", "Q7 Preferences v14.Q7Preferences",
                                              "Q7 Preferences v13.Q7Preferences"};
const char* const kOlderShortcutsNames[] = {"Q7 Shortcuts v15.xml", "Q7 Shortcuts v14.xml", "Q7Shortcutsv13.xml"};

std::mutex sPrefsMutex;
VRefPtr<VPreferences> sPreferences;

VFile* RetainUserFile(const char* name) {
  VRefPtr<VFolder> folder = AdoptRef(RetainQ7Folder(kQ7Folder_UserProduct, true, nullptr));
  return folder ? new VFile(*folder, VString(name)) : nullptr;
}

template <size_t N>
void CarryOver(const VFile& current, const char* const (&olderNames)[N]) {
  if (current.Exists()) return;
  VRefPtr<VFolder> folder = AdoptRef(current.RetainParentFolder());
  for (const char* name : olderNames) {
    VFile older(*folder, VString(name));
    if (!older.Exists()) continue;
    StErrorContextInstaller silent(false, true);  // an unreadable earlier file is skipped
    older.CopyTo(current.GetPath());
    return;
  }
}

}  // namespace

VFile* RetainQ7PreferencesFile() { return RetainUserFile(kQ7PreferencesFileName); }
VFile* RetainQ7ShortcutsFile() { return RetainUserFile(kQ7ShortcutsFileName); }

bool CarryOverPreferencesFiles() {
  VRefPtr<VFile> prefs = AdoptRef(RetainQ7PreferencesFile());
  if (!prefs) return false;
  CarryOver(*prefs, kOlderPreferencesNames);
  if (VRefPtr<VFile> shortcuts = AdoptRef(RetainQ7ShortcutsFile())) CarryOver(*shortcuts, kOlderShortcutsNames);
  return prefs->Exists();
}

VPreferences* GetQ7ApplicationPreferences() {
  std::lock_guard lock(sPrefsMutex);
  return sPreferences.Get();
}

void SetQ7ApplicationPreferences(VPreferences* preferences) {
  std::lock_guard lock(sPrefsMutex);
  sPreferences.Set(preferences);
}

}  // namespace q7
