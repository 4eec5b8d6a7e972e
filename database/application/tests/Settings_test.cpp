// The settings layers of the application database (structure, user, user of the data
// file), the settings applied when a layer changes, and the allowed and denied address
// table built from them.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/settings/Q7FileNames.h"
#include "app/settings/Q7SettingsKeys.h"
#include "clientserver/VAllowDenyTable.h"
#include "database/application/AllowDenySettings.h"
#include "database/application/VQ7Database_application_impl.h"
#include "database/application/tests/StructureSettingsEdit.h"
#include "database/tests/ResourceTestSupport.h"
#include "platform/bedrock/errors/VErrorContext.h"

namespace q7 {
namespace {

using namespace vkit;
using test::TempFolder;
using Table = std::vector<std::optional<std::string>>;

const VString kAllowDenyPath(Q7_DOMAIN_PREFIX "/server/ip_config/allow_deny_table");

// Adds an element "allow_deny" (address and allow when given) to the settings.
void AddAllowDeny(VPreferences& settings, const char* address, std::optional<bool> allow) {
  VValueBag element;
  if (address) element.SetString(SettingsServer::IPConfig::address, VString(address));
  if (allow) element.SetBool(SettingsServer::IPConfig::allow, *allow);
  settings.AddOrReplaceSubElement(kAllowDenyPath, VString("allow_deny"), VString("address"), element);
}

TEST(AllowDenyTable, OneEntryAnElementAndTooLongAddressesLeftOut) {
  const std::string longest(kMaxAllowDenyAddress, 'a'), tooLong(kMaxAllowDenyAddress + 1, 'b');
  struct Element {
    const char* fAddress;
    std::optional<bool> fAllow;
  };
  const struct {
    std::vector<Element> fElements;
    Table fTable;
    std::vector<std::string> fSkipped;
  } cases[] = {
      {{}, {}, {}},
      {{{"*", true}}, {}, {}},  // a single "allow everyone": no restriction
      {{{"*", false}}, {"-*"}, {}},
      {{{"*", true}, {"10.0.0.1", false}}, {"+*", "-10.0.0.1"}, {}},
      {{{"10.0.0.1", true}, {nullptr, true}, {"10.0.0.3", std::nullopt}, {"10.0.0.4", false}},
       {"+10.0.0.1", std::nullopt, std::nullopt, "-10.0.0.4"},
       {}},
      {{{longest.c_str(), true}, {tooLong.c_str(), false}}, {"+" + longest, std::nullopt}, {tooLong}},
      {{{tooLong.c_str(), false}}, {}, {tooLong}},  // nothing left: no table
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    VRefPtr<VPreferences> settings = AdoptRef(VPreferences::Create());
    for (const Element& e : cases[i].fElements) AddAllowDeny(*settings, e.fAddress, e.fAllow);
    std::vector<std::string> skipped;
    EXPECT_EQ(BuildAllowDenyTable(settings.Get(), &skipped), cases[i].fTable) << "case " << i;
    EXPECT_EQ(skipped, cases[i].fSkipped) << "case " << i;
  }
  // The node is read from the most specific layer that holds it.
  VRefPtr<VPreferences> parent = AdoptRef(VPreferences::Create());
  AddAllowDeny(*parent, "10.1.1.1", false);
  VRefPtr<VPreferences> child = AdoptRef(VPreferences::Create(nullptr, parent.Get()));
  EXPECT_EQ(BuildAllowDenyTable(child.Get()), Table{"-10.1.1.1"});
  AddAllowDeny(*child, "10.2.2.2", true);
  EXPECT_EQ(BuildAllowDenyTable(child.Get()), Table{"+10.2.2.2"});
}

class Settings : public ::testing::Test {
 protected:
  VRefPtr<VQ7Database_application_impl> Open(bool create) {
    std::filesystem::create_directories(fFolder / "Data");
    VRefPtr<VDatabaseStartupParameters> params = AdoptRef(new VDatabaseStartupParameters);
    params->fStructureFile = VFilePath(VString((fFolder / "Shop.Q7B").c_str()));
    params->fCreateStructureFile = create;
    params->fDataFile = VFilePath(VString((fFolder / "Data/Shop.Q7D").c_str()));
    params->fCreateDataFile = create;
    StErrorContextInstaller errors(false, true);
    return VQ7Database_application_impl::Open(params.Get(), false);
  }
  // Stores allow_user_settings in the structure's settings resource.
  void AllowUserSettings(bool allow) {
    test::EditStructureSettings(fFolder / "Shop.Q7B", [&](VValueBag* settings) {
      SettingsDatabaseMisc::allow_user_settings.SetForcedUsingPath(settings, allow);
      SettingsServer::publication_port.SetForcedUsingPath(settings, 1001);
    });
  }
  // Writes a user settings file with the publication port into a Preferences folder.
  void WriteUserSettings(const std::string& folder, sLONG port) {
    std::filesystem::create_directories(fFolder / folder);
    VFile file(VString((fFolder / (folder + "/settings." + kQ7SettingsExtension.ToUTF8())).c_str()), FPS_POSIX);
    VRefPtr<VPreferences> prefs = AdoptRef(VPreferences::Create(&file));
    prefs->SetValue(SettingsServer::publication_port, port, false);
    ASSERT_TRUE(prefs->Flush(true));
  }

  TempFolder fFolder;
};

TEST_F(Settings, UserLayersShowOverTheStructureOnlyWhenAllowed) {
  ASSERT_TRUE(Open(true));
  WriteUserSettings("Preferences", 2002);
  WriteUserSettings("Data/Preferences", 3003);
  AllowUserSettings(false);
  {
    auto db = Open(false);
    ASSERT_TRUE(db);
    EXPECT_EQ(db->GetSettings(), db->GetSettingsLayer(VQ7StructureDatabase::ESettingsLayer::Structure));
    EXPECT_FALSE(db->GetSettingsLayer(VQ7StructureDatabase::ESettingsLayer::User));
    EXPECT_EQ(1001, db->GetSettings()->GetValue(SettingsServer::publication_port));
    // The shell reads the same layers.
    EXPECT_EQ(db->GetShellView()->GetSettings(), db->GetSettings());
    EXPECT_TRUE(db->GetUserPreferences());
  }
  AllowUserSettings(true);
  {
    auto db = Open(false);
    ASSERT_TRUE(db);
    VPreferences* user = db->GetSettingsLayer(VQ7StructureDatabase::ESettingsLayer::User);
    VPreferences* ofData = db->GetSettingsLayer(VQ7StructureDatabase::ESettingsLayer::UserOfDataFile);
    ASSERT_TRUE(user && ofData);
    EXPECT_EQ(db->GetSettings(), ofData);
    EXPECT_EQ(ofData->GetParent(), user);
    EXPECT_EQ(user->GetParent(), db->GetSettingsLayer(VQ7StructureDatabase::ESettingsLayer::Structure));
    EXPECT_EQ(3003, ofData->GetValue(SettingsServer::publication_port));
    EXPECT_EQ(2002, user->GetValue(SettingsServer::publication_port));
    EXPECT_EQ(db->GetShellView()->GetUserSettingsOfDataFile(), ofData);
  }
  // Without its file, the data file's layer shows the user layer's values.
  std::filesystem::remove_all(fFolder / "Data/Preferences");
  auto db = Open(false);
  ASSERT_TRUE(db);
  EXPECT_EQ(2002, db->GetSettings()->GetValue(SettingsServer::publication_port));
}

TEST_F(Settings, ChangedSettingsApplyTheAddressTable) {
  SetAllowDenyTable(nullptr, 0);
  auto db = Open(true);
  ASSERT_TRUE(db);
  EXPECT_TRUE(GetAllowDenyTable().empty());
  VPreferences* settings = db->GetSettings();
  AddAllowDeny(*settings, "*", true);
  AddAllowDeny(*settings, "192.168.1.9", false);
  settings->TellPrefsHaveChanged();
  EXPECT_EQ(GetAllowDenyTable(), (Table{"+*", "-192.168.1.9"}));
  // Closed, the database no longer listens to settings that outlive it.
  VRefPtr<VPreferences> kept(settings);
  db.Clear();
  AddAllowDeny(*kept, "10.0.0.7", false);
  kept->TellPrefsHaveChanged();
  EXPECT_EQ(GetAllowDenyTable(), (Table{"+*", "-192.168.1.9"}));
}

TEST_F(Settings, UserPreferencesTakeACopyOfTheEarlierFile) {
  const std::filesystem::path folder = std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "Q7" / "Shop.Q7B";
  std::filesystem::create_directories(folder);
  {
    VFile earlier(VString((folder / "preferences.Q7Preferences").c_str()), FPS_POSIX);
    VRefPtr<VPreferences> prefs = AdoptRef(VPreferences::Create(&earlier));
    prefs->SetValue(SettingsServer::publication_port, 4004, false);
    ASSERT_TRUE(prefs->Flush(true));
  }
  auto db = Open(true);
  ASSERT_TRUE(db);
  ASSERT_TRUE(db->GetUserPreferences());
  EXPECT_EQ(4004, db->GetUserPreferences()->GetValue(SettingsServer::publication_port));
  EXPECT_TRUE(std::filesystem::exists(folder / "preferences v15.Q7Preferences"));
  EXPECT_TRUE(std::filesystem::exists(folder / "preferences.Q7Preferences"));  // the old one stays
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace q7
