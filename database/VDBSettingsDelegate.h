// A database's settings kept in its structure: the whole settings bag, in the toolbox's
// stream form of a value bag, is resource 'DBSt' id 0. The preferences object of the
// structure settings reads and writes it through this delegate. Also the conversion of
// the legacy scheduler records ('schd' ids 1 to 3) into the settings.
#pragma once

#include "platform/application/IPreferencesDelegate.h"
#include "platform/application/VPreferences.h"

namespace q7 {

class CPseudoResContainer;

constexpr vkit::OsType kDatabaseSettingsResType = vkit::FourCC("DBSt");
constexpr vkit::OsType kLegacySchedulerResType = vkit::FourCC("schd");

class VDBSettingsDelegate : public vkit::VObject, public vkit::IPreferencesDelegate {
 public:
  // The container is not retained: it outlives the settings.
  explicit VDBSettingsDelegate(CPseudoResContainer* container) : fContainer(container) {}

  // Fills bag from 'DBSt' id 0; a missing or empty resource leaves it empty (true); false
  // without container or when the stream is damaged.
  static bool ReadPreferences(CPseudoResContainer* container, vkit::VValueBag& bag);
  // Replaces 'DBSt' id 0 with the bag; false without container or when not written (the
  // resource then stays as it was).
  static bool WritePreferences(CPseudoResContainer* container, const vkit::VValueBag& bag);

  bool DoWritePreferences(const vkit::VValueBag* bag) override;
  vkit::VValueBag* DoReadPreferences() override;
  // The settings are read again every time.
  vkit::VValueBag* DoReadPreferencesIfNecessary() override { return DoReadPreferences(); }

 private:
  CPseudoResContainer* fContainer;
};

// The legacy 'schd' records 1, 2 and 3 packed into SettingsCPU::for_mono, for_server and
// for_remote (-2 for a missing record), each stored only when it differs from the
// inherited value.
void ConvertSchedulerValuesToV12(const CPseudoResContainer* container, vkit::VPreferences* settings);

}  // namespace q7
