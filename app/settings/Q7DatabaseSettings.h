// Pieces that store and convert a database's settings (read through the catalogue's keys):
// the scheduler's three values by kind of program, the text form of the cache flush
// delay, the compatibility settings a converted database shows, saved window positions in
// the application preferences, the script-manager parameters and the legacy record of the
// data-entry shortcuts.
#pragma once

#include <vector>

#include "app/processes/IQ7WindowServices.h"
#include "app/settings/IQ7ShellDatabase.h"
#include "platform/application/VPreferences.h"

namespace q7 {

// Kinds of program whose scheduler values are kept: 1 single user, 2 server, 3 remote
// client; a negative kind is the running program's (3 on a remote client, else 1).
enum : vkit::sWORD { kSchedulerKindSingleUser = 1, kSchedulerKindServer = 2, kSchedulerKindRemote = 3 };

// The three values of a kind (preset 1's without settings or for another kind).
void LoadSchedulerValues(vkit::sWORD kind, vkit::sWORD& outValue1, vkit::sWORD& outValue2, vkit::sWORD& outValue3,
                         const vkit::VPreferences* settings);
// Stores them packed in that kind's key, also when equal to the inherited value.
void SaveSchedulerValues(vkit::sWORD kind, vkit::sWORD value1, vkit::sWORD value2, vkit::sWORD value3,
                         vkit::VPreferences* settings);
// The packed setting of a legacy 'schd' record (three 16-bit values: the first value, the
// third ÷ 256, the second ÷ 256); -2 when there is no record.
vkit::sLONG PackLegacySchedulerRecord(const vkit::sWORD* stored);

namespace SettingsCacheDBQ7 {
// The flush delay as text: whole minutes as a number, else seconds followed by "s".
// Stored only when it differs from the inherited value.
void SetFlushDelayMilliseconds(vkit::VPreferences* settings, vkit::sLONG milliseconds);
vkit::sLONG GetFlushDelayMilliseconds(const vkit::VPreferences* settings);
// The text form of a delay, and a text read back as milliseconds.
vkit::VString FlushDelayToText(vkit::sLONG milliseconds);
vkit::sLONG FlushDelayFromText(const vkit::VString& text);
}  // namespace SettingsCacheDBQ7

class VSettingsAndCompatibilities {
 public:
  static constexpr vkit::uBYTE kKindBoolean = 6;
  static constexpr vkit::uBYTE kKindLong = 9;
  // The compatibility settings to show for a database converted from an older version:
  // each forced by the structure version, or changed from its default; paths as
  // "/preferences/<root>/<elements>".
  static void GetSettingsCompatibilities(IQ7ShellDatabase* database, std::vector<vkit::VString>& outPaths,
                                         std::vector<vkit::VString>& outKeys, std::vector<vkit::uBYTE>& outKinds);
};

namespace IUPrefs::WindowsPos {
// A window's saved position in the application preferences ("window" elements told apart
// by "name"); the maximized coordinates are stored as integers.
void Set(vkit::VPreferences* prefs, const vkit::VString& name, const Q7Rect& rect, bool maximized, double maximizedX,
         double maximizedY, const vkit::VValueBag* unused = nullptr);
bool Get(const vkit::VPreferences* prefs, const vkit::VString& name, Q7Rect& outRect, bool* outMaximized = nullptr,
         double* outMaximizedX = nullptr, double* outMaximizedY = nullptr);
}  // namespace IUPrefs::WindowsPos

// The script manager's "zero" and "next" parameters of the application preferences (48
// and 0 without them).
void GetScriptAppsParameters(const vkit::VPreferences* appPrefs, vkit::sWORD& outZero, vkit::sWORD& outNext);

// The legacy record of the three data-entry shortcuts (add subform, accept, cancel): a
// key code (character in the low byte, virtual key in the high byte) and the classic
// modifier bits (0x0100 command, 0x0200 shift, 0x0800 alt, 0x1000 control).
struct shortcuts {
  struct entry {
    vkit::sWORD keyCode = 0;
    vkit::uWORD modifiers = 0;
  } entries[3];
};
void DataEntryShortCutsToOldShortcuts(const vkit::VPreferences* settings, shortcuts& ioRecord);

}  // namespace q7
