#include "app/settings/Q7DatabaseSettings.h"

#include "app/processes/Q7SchedulerValues.h"
#include "app/settings/Q7SettingsKeys.h"
#include "platform/bedrock/values/VReal.h"

namespace q7 {

using namespace vkit;

namespace {

sWORD ResolveSchedulerKind(sWORD kind) {
  if (kind >= 0) return kind;
  IQ7ShellDatabase* running = GetRunningShellDatabase();
  return running && running->IsRemote() ? kSchedulerKindRemote : kSchedulerKindSingleUser;
}

const StBagKeyWithDefault<sLONG, VLong>* SchedulerKey(sWORD kind) {
  switch (kind) {
    case kSchedulerKindSingleUser: return &SettingsCPU::for_mono;
    case kSchedulerKindServer: return &SettingsCPU::for_server;
    case kSchedulerKindRemote: return &SettingsCPU::for_remote;
    default: return nullptr;
  }
}

}  // namespace

void LoadSchedulerValues(sWORD kind, sWORD& outValue1, sWORD& outValue2, sWORD& outValue3,
                         const VPreferences* settings) {
  GetStdSchedulerValues(1, outValue1, outValue2, outValue3);
  if (!settings) return;
  const auto* key = SchedulerKey(ResolveSchedulerKind(kind));
  if (key) ConvertSettingToSchedulerValues(settings->GetValue(*key), outValue1, outValue2, outValue3);
}

void SaveSchedulerValues(sWORD kind, sWORD value1, sWORD value2, sWORD value3, VPreferences* settings) {
  if (!settings) return;
  const auto* key = SchedulerKey(ResolveSchedulerKind(kind));
  if (key) settings->SetValue(*key, ConvertSchedulerValuesToSetting(value1, value2, value3), false);
}

sLONG PackLegacySchedulerRecord(const sWORD* stored) {
  if (!stored) return -2;
  return ConvertSchedulerValuesToSetting(stored[0], sWORD(stored[2] * 256), sWORD(stored[1] * 256));
}

namespace SettingsCacheDBQ7 {

VString FlushDelayToText(sLONG milliseconds) {
  if ((milliseconds / 60000) * 60000 == milliseconds) return VString(std::to_string(milliseconds / 60000).c_str());
  return VString((std::to_string(milliseconds / 1000) + "s").c_str());
}

sLONG FlushDelayFromText(const VString& text) {
  if (text.IsEmpty()) return 0;
  sLONG value = text.GetLong();
  // The product is kept within 32 bits: a huge number of minutes is the longest delay.
  sLONG8 ms = sLONG8(value) * (text.GetUniChar(text.GetLength()) == 's' ? 1000 : 60000);
  if (ms > 0x7FFFFFFF) return 0x7FFFFFFF;
  if (ms < -0x7FFFFFFFLL - 1) return sLONG(-0x7FFFFFFFLL - 1);
  return sLONG(ms);
}

void SetFlushDelayMilliseconds(VPreferences* settings, sLONG milliseconds) {
  if (settings) settings->SetValue(flush_buffer_delay, FlushDelayToText(milliseconds), true);
}

sLONG GetFlushDelayMilliseconds(const VPreferences* settings) {
  return FlushDelayFromText(settings ? settings->GetValue(flush_buffer_delay) : flush_buffer_delay.GetDefault());
}

}  // namespace SettingsCacheDBQ7

namespace {

struct CompatibilityList {
  const VPreferences* settings;
  std::vector<VString>& paths;
  std::vector<VString>& keys;
  std::vector<uBYTE>& kinds;

  template <class T, class V>
  void Add(const StBagKeyWithDefault<T, V>& key, bool forced, uBYTE kind) {
    if (!forced && settings->GetValue(key) == key.GetDefault()) return;
    VString path("/preferences");
    for (const VString& element : key.GetPath()) path += VString("/") + element;
    paths.push_back(path);
    keys.push_back(key.GetName());
    kinds.push_back(kind);
  }
};

}  // namespace

void VSettingsAndCompatibilities::GetSettingsCompatibilities(IQ7ShellDatabase* database,
                                                             std::vector<VString>& outPaths,
                                                             std::vector<VString>& outKeys,
                                                             std::vector<uBYTE>& outKinds) {
  outPaths.clear();
  outKeys.clear();
  outKinds.clear();
  if (!database || !database->HasParameters()) return;
  sLONG version = database->GetStructureVersion();
  const VPreferences* settings = database->GetSettings();
  if (version == 0 || !settings) return;
  CompatibilityList list{settings, outPaths, outKeys, outKinds};
  const bool remote = database->IsRemote();
  const bool dotSyntax = database->WithDotSyntax();
  constexpr uBYTE B = kKindBoolean, L = kKindLong;
  list.Add(SettingsInterfaceMisc::fields_enterable_in_dialogs, version < 15, B);
  list.Add(SettingsInterfaceMisc::radio_buttons_grouped_by_name, version < 15, B);
  list.Add(SettingsInterfaceMisc::platform, version < 15, L);
  list.Add(SettingsInterfaceMisc::mac_auto_platform, version < 15, L);
  list.Add(SettingsInterfaceMisc::win_auto_platform, version < 15, L);
  list.Add(SettingsDatabaseMisc::reload_form_during_print_selection, version < 15, B);
  list.Add(remote ? SettingsWebOnRemote::Misc::use_new_context_ref_mode : SettingsWeb::Misc::use_new_context_ref_mode,
           version < 17, B);
  list.Add(remote ? SettingsWebOnRemote::Misc::remove_slash : SettingsWeb::Misc::remove_slash, version < 17, B);
  list.Add(SettingsInterfaceMisc::prevent_drop_not_coming_from_q7, version < 17, B);
  list.Add(SettingsServer::Misc::query_by_formula_on_server, version < 17, B);
  list.Add(SettingsServer::Misc::order_by_formula_on_server, version < 17, B);
  list.Add(SettingsServer::Misc::query_by_formula_uses_joins, version < 17, B);
  list.Add(SettingsDatabaseMisc::allow_nested_transactions, version < 17, B);
  if (!dotSyntax) list.Add(SettingsDatabaseMisc::unicode_mode, version < 17, B);
  list.Add(SettingsDatabaseMisc::period_and_commas_in_numerics, version < 17, B);
  list.Add(remote ? SettingsWebOnRemote::Misc::automatic_variables_management
                  : SettingsWeb::Misc::automatic_variables_management,
           version < 20, B);
  list.Add(SettingsServer::use_legacy_network_layer, true, B);
  if (!dotSyntax) list.Add(SettingsDatabaseMisc::store_unicode_tokens, version < 21, B);
  list.Add(SettingsDeployment::generate_applications_for_read_only_deployment, true, B);
}

namespace IUPrefs::WindowsPos {

void Set(VPreferences* prefs, const VString& windowName, const Q7Rect& rect, bool maximized, double maximizedX,
         double maximizedY, const VValueBag*) {
  if (!prefs) return;
  VValueBag element;
  element.SetString(name, windowName);
  element.SetAttribute(left, new VLong(rect.left));
  element.SetAttribute(top, new VLong(rect.top));
  element.SetAttribute(right, new VLong(rect.right));
  element.SetAttribute(bottom, new VLong(rect.bottom));
  if (maximized) {
    element.SetAttribute(VString(WindowsPos::maximized), new VBoolean(true));
    element.SetAttribute(maximized_x, new VLong(sLONG(maximizedX)));
    element.SetAttribute(maximized_y, new VLong(sLONG(maximizedY)));
  }
  VString path;
  for (const VString& part : window.GetPath()) path += (path.IsEmpty() ? VString() : VString("/")) + part;
  prefs->AddOrReplaceSubElement(path, window.GetName(), name, element);
}

bool Get(const VPreferences* prefs, const VString& windowName, Q7Rect& outRect, bool* outMaximized,
         double* outMaximizedX, double* outMaximizedY) {
  if (!prefs) return false;
  VRefPtr<VValueBag> bag = AdoptRef(prefs->RetainBag());
  const VValueBag* windows = bag->GetUniqueElementByPath(window.GetPath());
  if (!windows) return false;
  const VBagArray* elements = windows->GetElements(window.GetName());
  const VValueBag* found = nullptr;
  for (VIndex i = 1; elements && i <= elements->GetCount() && !found; ++i) {
    VString elementName;
    if (elements->GetNth(i)->GetString(name, elementName) && elementName == windowName) found = elements->GetNth(i);
  }
  if (!found) return false;
  // Keys over the element names of the catalogue (their texts are static).
  const StBagKeyWithDefault<sLONG, VLong> keys[] = {{"left", 0}, {"top", 0}, {"right", 0}, {"bottom", 0}};
  bool ok = true;
  sLONG values[4];
  for (int i = 0; i < 4; ++i) {
    bool present = false;
    values[i] = keys[i].Get(found, &present);
    ok = ok && present;
  }
  outRect = Q7Rect{sWORD(values[0]), sWORD(values[1]), sWORD(values[2]), sWORD(values[3])};
  const StBagKeyWithDefault<bool, VBoolean> maximizedKey("maximized", false);
  bool isMaximized = maximizedKey.Get(found);
  if (outMaximized) *outMaximized = isMaximized;
  const StBagKeyWithDefault<double, VReal> xKey("maximized_x", 0.0), yKey("maximized_y", 0.0);
  if (outMaximizedX) *outMaximizedX = isMaximized ? xKey.Get(found) : 0;
  if (outMaximizedY) *outMaximizedY = isMaximized ? yKey.Get(found) : 0;
  return ok;
}

}  // namespace IUPrefs::WindowsPos

void GetScriptAppsParameters(const VPreferences* appPrefs, sWORD& outZero, sWORD& outNext) {
  outZero = 48;
  outNext = 0;
  if (!appPrefs) return;
  if (appPrefs->HasAttribute(IUPrefs::ScriptAppsParameters::zero, true))
    outZero = appPrefs->GetValue(IUPrefs::ScriptAppsParameters::zero);
  if (appPrefs->HasAttribute(IUPrefs::ScriptAppsParameters::suivant, true))
    outNext = appPrefs->GetValue(IUPrefs::ScriptAppsParameters::suivant);
}

namespace {

using BoolKey = StBagKeyWithDefault<bool, VBoolean>;

shortcuts::entry ShortcutEntry(const VPreferences* settings, const StBagKeyWithDefault<sLONG, VLong>& keyCode,
                               const BoolKey& command, const BoolKey& alt, const BoolKey& shift, const BoolKey& ctrl) {
  shortcuts::entry entry;
  entry.keyCode = sWORD(settings->GetValue(keyCode));
  if (settings->GetValue(command)) entry.modifiers |= 0x0100;
  if (settings->GetValue(alt)) entry.modifiers |= 0x0800;
  if (settings->GetValue(shift)) entry.modifiers |= 0x0200;
  if (settings->GetValue(ctrl)) entry.modifiers |= 0x1000;
  return entry;
}

}  // namespace

void DataEntryShortCutsToOldShortcuts(const VPreferences* settings, shortcuts& ioRecord) {
  if (!settings) return;
  namespace A = SettingsShorcuts::AddSubform;
  namespace B = SettingsShorcuts::AcceptInputform;
  namespace C = SettingsShorcuts::CancelInputForm;
  ioRecord.entries[0] = ShortcutEntry(settings, A::key_code, A::command, A::alt, A::shift, A::ctrl);
  ioRecord.entries[1] = ShortcutEntry(settings, B::key_code, B::command, B::alt, B::shift, B::ctrl);
  ioRecord.entries[2] = ShortcutEntry(settings, C::key_code, C::command, C::alt, C::shift, C::ctrl);
}

}  // namespace q7
