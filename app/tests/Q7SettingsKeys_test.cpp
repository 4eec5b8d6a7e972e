#include <gtest/gtest.h>

#include "app/settings/Q7LogFiles.h"
#include "app/settings/Q7SettingsKeys.h"
#include "app/tests/SettingsTestSupport.h"

using namespace q7;
using namespace q7test;
using vkit::VString;

TEST(Q7SettingsKeys, CatalogueDefaultsAndChangesRoundTripThroughAnXMLFile) {
  TempDir tmp;
  vkit::VValueBag bag;
  WriteQ7SettingsDefaults(bag);
  SettingsCacheDBQ7::flush_buffer_delay.SetForcedUsingPath(&bag, VString("45s"));
  SettingsWeb::Processes::pool_max.SetForcedUsingPath(&bag, 42);
  IUPrefs::ScriptAppsParameters::zero.SetForcedUsingPath(&bag, vkit::sWORD(-7));
  IUPrefs::ObjectLib::thumb_size.SetForcedUsingPath(&bag, vkit::sLONG8(1) << 40);
  SettingsSQL::case_sensitive.SetForcedUsingPath(&bag, false);
  PrefsQ7::Documentation::url.SetForcedUsingPath(&bag, VString("https://example.org/a?b=<c>&d"));

  vkit::VFile file(VString(tmp.Sub("settings.xml").c_str()), vkit::FPS_POSIX);
  ASSERT_TRUE(SaveBagToXMLFile(bag, VString("preferences"), VString(), &file));
  if (HaveTool("xmllint")) {
    int status = -1;
    std::string out = RunCommand("xmllint --noout '" + tmp.Sub("settings.xml") + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << out;
  }

  vkit::VRefPtr<vkit::VPreferences> prefs = vkit::AdoptRef(vkit::VPreferences::Create(&file));
  EXPECT_EQ(prefs->GetValue(SettingsCacheDBQ7::flush_buffer_delay).ToUTF8(), "45s");
  EXPECT_EQ(prefs->GetValue(SettingsWeb::Processes::pool_max), 42);
  EXPECT_EQ(prefs->GetValue(IUPrefs::ScriptAppsParameters::zero), -7);
  EXPECT_EQ(prefs->GetValue(IUPrefs::ObjectLib::thumb_size), vkit::sLONG8(1) << 40);
  EXPECT_FALSE(prefs->GetValue(SettingsSQL::case_sensitive));
  EXPECT_EQ(prefs->GetValue(PrefsQ7::Documentation::url).ToUTF8(), "https://example.org/a?b=<c>&d");
  // Defaults come back as written, in and out of the internal_prefs_q7 element.
  EXPECT_TRUE(prefs->HasAttribute(SettingsPHP::port_number, true));
  EXPECT_EQ(prefs->GetValue(SettingsPHP::port_number), 8002);
  EXPECT_EQ(prefs->GetValue(SettingsCPU::for_mono), -2);
  EXPECT_EQ(prefs->GetValue(IUPrefs::MethodEditorDial::selected_plugins).ToUTF8(), "///////");
  EXPECT_EQ(prefs->GetValue(PrefsQ7::startup_mode), EQ7StartupMode(4));
}

TEST(Q7SettingsKeys, MissingAttributesReadTheirDefaults) {
  vkit::VValueBag bag;
  bool found = true;
  EXPECT_EQ(SettingsPHP::port_number.GetUsingPath(&bag, &found), 8002);
  EXPECT_FALSE(found);
  EXPECT_EQ(SettingsCPU::for_mono.GetUsingPath(nullptr), -2);
  // The element exists, the attribute does not.
  SettingsCPU::for_server.SetForcedUsingPath(&bag, 7);
  found = true;
  EXPECT_EQ(SettingsCPU::for_mono.GetUsingPath(&bag, &found), -2);
  EXPECT_FALSE(found);
  EXPECT_EQ(SettingsCPU::for_server.GetUsingPath(&bag, &found), 7);
  EXPECT_TRUE(found);
}

TEST(Q7SettingsKeys, AValueEqualToTheParentsIsNotStored) {
  vkit::VRefPtr<vkit::VPreferences> parent = vkit::AdoptRef(vkit::VPreferences::Create());
  vkit::VRefPtr<vkit::VPreferences> child = vkit::AdoptRef(vkit::VPreferences::Create(nullptr, parent.Get()));
  parent->SetValue(SettingsServer::publication_port, 20000, false);
  EXPECT_FALSE(child->SetValue(SettingsServer::publication_port, 20000, true));
  EXPECT_FALSE(child->HasAttribute(SettingsServer::publication_port, true));
  parent->SetValue(SettingsServer::publication_port, 20001, false);
  EXPECT_EQ(child->GetValue(SettingsServer::publication_port), 20001);
}
