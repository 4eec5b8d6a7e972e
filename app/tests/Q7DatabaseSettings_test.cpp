#include <gtest/gtest.h>

#include <algorithm>

#include "app/processes/Q7SchedulerValues.h"
#include "app/settings/Q7DatabaseSettings.h"
#include "app/settings/Q7SettingsKeys.h"
#include "app/tests/SettingsTestSupport.h"

using namespace q7;
using namespace q7test;
using vkit::sLONG;
using vkit::sWORD;
using vkit::VString;

TEST(Q7DatabaseSettings, FlushDelayTextForms) {
  const std::pair<sLONG, const char*> written[] = {{20000, "20s"}, {120000, "2"}, {1500, "1s"}, {0, "0"},
                                                   {60000, "1"},   {61000, "61s"}, {999, "0s"}};
  for (auto [ms, text] : written) EXPECT_EQ(SettingsCacheDBQ7::FlushDelayToText(ms).ToUTF8(), text) << ms;
  const std::pair<const char*, sLONG> read[] = {{"0", 0},     {"45s", 45000},   {"3", 180000},       {"", 0},
                                                {"20s", 20000}, {"abc", 0}, {"99999999", 0x7FFFFFFF}};
  for (auto [text, ms] : read) EXPECT_EQ(SettingsCacheDBQ7::FlushDelayFromText(VString(text)), ms) << text;

  vkit::VRefPtr<vkit::VPreferences> parent = vkit::AdoptRef(vkit::VPreferences::Create());
  vkit::VRefPtr<vkit::VPreferences> settings = vkit::AdoptRef(vkit::VPreferences::Create(nullptr, parent.Get()));
  EXPECT_EQ(SettingsCacheDBQ7::GetFlushDelayMilliseconds(settings.Get()), 20000);  // the key's default "20s"
  SettingsCacheDBQ7::SetFlushDelayMilliseconds(settings.Get(), 20000);  // equal to the inherited value
  EXPECT_FALSE(settings->HasAttribute(SettingsCacheDBQ7::flush_buffer_delay, true));
  SettingsCacheDBQ7::SetFlushDelayMilliseconds(settings.Get(), 180000);
  EXPECT_EQ(settings->GetValue(SettingsCacheDBQ7::flush_buffer_delay).ToUTF8(), "3");
  EXPECT_EQ(SettingsCacheDBQ7::GetFlushDelayMilliseconds(nullptr), 20000);
}

TEST(Q7DatabaseSettings, SchedulerValuesByKind) {
  vkit::VRefPtr<vkit::VPreferences> settings = vkit::AdoptRef(vkit::VPreferences::Create());
  sWORD preset1[3], v[3];
  GetStdSchedulerValues(1, preset1[0], preset1[1], preset1[2]);
  LoadSchedulerValues(1, v[0], v[1], v[2], nullptr);  // no settings: preset 1
  EXPECT_TRUE(std::equal(v, v + 3, preset1));
  // A custom value stored for the server and read back; other kinds keep theirs.
  SaveSchedulerValues(kSchedulerKindServer, 7, 3 * 256, 9 * 256, settings.Get());
  EXPECT_EQ(settings->GetValue(SettingsCPU::for_server), ConvertSchedulerValuesToSetting(7, 3 * 256, 9 * 256));
  LoadSchedulerValues(kSchedulerKindServer, v[0], v[1], v[2], settings.Get());
  EXPECT_EQ(v[0], 7);
  EXPECT_EQ(v[1], 3 * 256);
  EXPECT_EQ(v[2], 9 * 256);
  EXPECT_EQ(settings->GetValue(SettingsCPU::for_mono), -2);
  // A negative kind is the running program's: single user without a remote database.
  SaveSchedulerValues(-1, 5, 0, 256, settings.Get());
  EXPECT_EQ(settings->GetValue(SettingsCPU::for_mono), -1);  // preset 2's values pack to its preset
  FakeShellDatabase remote("/nowhere/R.Q7B");
  remote.fRemote = true;
  ScopedRunningDatabase running(&remote);
  SaveSchedulerValues(-1, 1, 2 * 256, 4 * 256, settings.Get());
  EXPECT_EQ(settings->GetValue(SettingsCPU::for_remote), ConvertSchedulerValuesToSetting(1, 2 * 256, 4 * 256));
  // The legacy record: first value, third ÷ 256, second ÷ 256.
  const sWORD record[3] = {3, 4, 6};
  EXPECT_EQ(PackLegacySchedulerRecord(record), ConvertSchedulerValuesToSetting(3, 6 * 256, 4 * 256));
  EXPECT_EQ(PackLegacySchedulerRecord(nullptr), -2);
}

TEST(Q7DatabaseSettings, CompatibilityItemsByStructureVersion) {
  FakeShellDatabase db("/nowhere/Base.Q7B");
  db.fSettings = vkit::AdoptRef(vkit::VPreferences::Create());
  std::vector<VString> paths, keys;
  std::vector<vkit::uBYTE> kinds;
  auto names = [&] {
    std::vector<std::string> out;
    for (const VString& k : keys) out.push_back(k.ToUTF8());
    return out;
  };
  VSettingsAndCompatibilities::GetSettingsCompatibilities(&db, paths, keys, kinds);  // version 0: nothing
  EXPECT_TRUE(keys.empty());

  db.fVersion = 16;
  VSettingsAndCompatibilities::GetSettingsCompatibilities(&db, paths, keys, kinds);
  std::vector<std::string> got = names();
  auto has = [&](const char* name) { return std::find(got.begin(), got.end(), name) != got.end(); };
  EXPECT_TRUE(has("use_new_context_ref_mode"));
  EXPECT_TRUE(has("use_legacy_network_layer"));
  EXPECT_TRUE(has("generate_applications_for_read_only_deployment"));
  EXPECT_FALSE(has("platform"));          // not forced at 16, at its default
  EXPECT_FALSE(has("unicode_mode"));      // the database uses object notation
  ASSERT_EQ(paths.size(), keys.size());
  ASSERT_EQ(kinds.size(), keys.size());
  size_t at = std::find(got.begin(), got.end(), "use_new_context_ref_mode") - got.begin();
  EXPECT_EQ(paths[at].ToUTF8(), "/preferences/" Q7_DOMAIN_PREFIX "/web/standalone_server/misc");
  EXPECT_EQ(kinds[at], VSettingsAndCompatibilities::kKindBoolean);

  db.fSettings->SetValue(SettingsInterfaceMisc::platform, 2, false);
  db.fDotSyntax = false;
  db.fRemote = true;
  VSettingsAndCompatibilities::GetSettingsCompatibilities(&db, paths, keys, kinds);
  got = names();
  EXPECT_TRUE(has("platform"));
  EXPECT_TRUE(has("unicode_mode"));
  at = std::find(got.begin(), got.end(), "platform") - got.begin();
  EXPECT_EQ(kinds[at], VSettingsAndCompatibilities::kKindLong);
  at = std::find(got.begin(), got.end(), "remove_slash") - got.begin();
  EXPECT_EQ(paths[at].ToUTF8(), "/preferences/" Q7_DOMAIN_PREFIX "/web/remote/misc");
}

TEST(Q7DatabaseSettings, WindowPositionsShortcutsAndScriptParameters) {
  vkit::VRefPtr<vkit::VPreferences> prefs = vkit::AdoptRef(vkit::VPreferences::Create());
  Q7Rect rect;
  EXPECT_FALSE(IUPrefs::WindowsPos::Get(prefs.Get(), VString("Explorer"), rect));
  IUPrefs::WindowsPos::Set(prefs.Get(), VString("Explorer"), Q7Rect{10, 20, 300, 400}, true, 12.75, -3.5);
  IUPrefs::WindowsPos::Set(prefs.Get(), VString("Other"), Q7Rect{1, 2, 3, 4}, false, 0, 0);
  IUPrefs::WindowsPos::Set(prefs.Get(), VString("Explorer"), Q7Rect{11, 21, 301, 401}, true, 12.75, -3.5);
  bool maximized = false;
  double x = 0, y = 0;
  ASSERT_TRUE(IUPrefs::WindowsPos::Get(prefs.Get(), VString("Explorer"), rect, &maximized, &x, &y));
  EXPECT_EQ(rect, (Q7Rect{11, 21, 301, 401}));
  EXPECT_TRUE(maximized);
  EXPECT_EQ(x, 12.0);  // stored as integers, read as reals
  EXPECT_EQ(y, -3.0);
  ASSERT_TRUE(IUPrefs::WindowsPos::Get(prefs.Get(), VString("Other"), rect, &maximized, &x, &y));
  EXPECT_FALSE(maximized);
  EXPECT_EQ(x, 0.0);

  shortcuts record;
  record.entries[0].keyCode = 99;
  DataEntryShortCutsToOldShortcuts(nullptr, record);  // no settings: left as it was
  EXPECT_EQ(record.entries[0].keyCode, 99);
  vkit::VRefPtr<vkit::VPreferences> settings = vkit::AdoptRef(vkit::VPreferences::Create());
  settings->SetValue(SettingsShorcuts::CancelInputForm::ctrl, true, false);
  settings->SetValue(SettingsShorcuts::CancelInputForm::alt, true, false);
  DataEntryShortCutsToOldShortcuts(settings.Get(), record);
  EXPECT_EQ(record.entries[0].keyCode, 11311);
  EXPECT_EQ(record.entries[0].modifiers, 0x0100 | 0x0200);
  EXPECT_EQ(record.entries[1].keyCode, 19459);
  EXPECT_EQ(record.entries[1].modifiers, 0);
  EXPECT_EQ(record.entries[2].keyCode, 13595);
  EXPECT_EQ(record.entries[2].modifiers, 0x1000 | 0x0800);

  sWORD zero = 0, next = 0;
  GetScriptAppsParameters(nullptr, zero, next);
  EXPECT_EQ(zero, 48);
  prefs->SetValue(IUPrefs::ScriptAppsParameters::suivant, sWORD(5), false);
  GetScriptAppsParameters(prefs.Get(), zero, next);
  EXPECT_EQ(zero, 48);
  EXPECT_EQ(next, 5);
}
