// Where the application keeps its own preferences and the user's shortcuts, and the
// carry-over of those files from earlier versions at the first start of a new one. All of
// them live in the product's folder of the user's preferences ($XDG_CONFIG_HOME/Q7).
#pragma once

#include "platform/application/VPreferences.h"

namespace q7 {

extern const char* const kQ7PreferencesFileName;  // "Q7 Preferences v16.Q7Preferences"
extern const char* const kQ7ShortcutsFileName;    // "Q7 Shortcuts v16.xml"

// The preferences file and the user's shortcuts file (retained; they need not exist), or
// null when the preferences folder cannot be had (it is created when missing).
vkit::VFile* RetainQ7PreferencesFile();
vkit::VFile* RetainQ7ShortcutsFile();
// When the current file is missing, copies the first existing file of the earlier names
// (newest first) beside it under the current name; the earlier files stay. True when the
// current file exists afterwards. A failed copy leaves it missing.
bool CarryOverPreferencesFiles();

// The application's preferences (borrowed; null before they are opened), as the core
// application holds them.
vkit::VPreferences* GetQ7ApplicationPreferences();
void SetQ7ApplicationPreferences(vkit::VPreferences* preferences);

}  // namespace q7
