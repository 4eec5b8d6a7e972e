// A database's settings in its structure ('DBSt'): defaults when the resource is missing,
// writes through the settings writer found again after the structure is reopened, the
// legacy scheduler records converted.
#include "app/settings/Q7DatabaseSettings.h"
#include "app/settings/Q7SettingsKeys.h"
#include "app/settings/VQ7SettingsWriter.h"
#include "database/CPseudoResManager.h"
#include "database/VDBSettingsDelegate.h"
#include "database/resources/CPseudoResDBQ7.h"
#include "database/tests/ResourceTestSupport.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7Manager.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "database/resources/ResourceResults.h"

namespace q7::test {

using namespace vkit;

namespace {

// A database whose structure settings are kept in 'DBSt' above the default settings file.
class SettingsDatabase : public IQ7ShellDatabase {
 public:
  void GetName(VString& out, bool) const override { out = VString("app.Q7B"); }
  bool GetStructureFilePath(VFilePath&) const override { return false; }
  bool GetDataFilePath(VFilePath&) const override { return false; }
  VPreferences* GetStructureSettings() const override { return fSettings.Get(); }
  VPreferences* GetSettings() const override { return fSettings.Get(); }
  IQ7UserLock* RetainDatabaseSettingsLock(IQ7UserLock* given) override {
    ++fLocksTaken;
    return IQ7ShellDatabase::RetainDatabaseSettingsLock(given);
  }
  VRefPtr<VPreferences> fSettings;
  int fLocksTaken = 0;
};

class DatabaseSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    VRefPtr<CDBQ7Manager> engine = AdoptRef(CDBQ7Manager::RetainManager());
    VRefPtr<CDBQ7Base> base = AdoptRef(engine->CreateBase(fFolder / "app.Q7B", 0));
    ASSERT_TRUE(base);
    base->Close();
    std::ofstream(fFolder / "default.Q7Settings")
        << "<preferences><" Q7_DOMAIN_PREFIX "><php port_number=\"9100\"/></" Q7_DOMAIN_PREFIX "></preferences>";
    Open();
  }
  void Open() {
    fContainer = fManager.OpenDBQ7(fFolder / "app.Q7B", nullptr, false);
    ASSERT_TRUE(fContainer);
    VFile defaults(VString((fFolder / "default.Q7Settings").c_str()), FPS_POSIX);
    VRefPtr<VPreferences> parent = AdoptRef(VPreferences::Create(nullptr, &defaults));
    auto delegate = AdoptRef<IPreferencesDelegate>(new VDBSettingsDelegate(fContainer.get()));
    fDatabase.fSettings = AdoptRef(VPreferences::Create(delegate.Get(), parent->GetParent()));
    fDatabase.fSettings->Update();
  }
  void Reopen() {
    fDatabase.fSettings.Clear();
    fContainer->Close(true);
    fContainer.reset();
    Open();
  }

  TempFolder fFolder;
  CPseudoResManager fManager;
  std::unique_ptr<CPseudoResDBQ7> fContainer;
  SettingsDatabase fDatabase;
};

}  // namespace

TEST_F(DatabaseSettings, WithoutTheResourceTheDefaultsShow) {
  std::vector<uint8_t> data;
  EXPECT_FALSE(fContainer->GetResData(kDatabaseSettingsResType, 0, data));
  EXPECT_EQ(fDatabase.fSettings->GetValue(SettingsPHP::port_number), 9100);  // the default file's
  EXPECT_EQ(fDatabase.fSettings->GetValue(SettingsPHP::children_count), 5);  // the key's
  VValueBag bag;
  EXPECT_TRUE(VDBSettingsDelegate::ReadPreferences(fContainer.get(), bag));
  EXPECT_TRUE(bag.IsEmpty());
  EXPECT_FALSE(VDBSettingsDelegate::ReadPreferences(nullptr, bag));
}

TEST_F(DatabaseSettings, WritesThroughTheWriterAreInTheStructureAfterReopening) {
  {
    VQ7SettingsWriter writer(&fDatabase);
    EXPECT_EQ(writer.GetSettings(), fDatabase.fSettings.Get());
    writer.GetSettings()->SetValue(SettingsServer::publication_port, 20500, true);
    writer.GetSettings()->SetValue(SettingsCacheDBQ7::flush_buffer_delay, VString("2"), true);
  }
  EXPECT_EQ(fDatabase.fLocksTaken, 1);
  Reopen();
  EXPECT_EQ(fDatabase.fSettings->GetValue(SettingsServer::publication_port), 20500);
  EXPECT_EQ(fDatabase.fSettings->GetValue(SettingsCacheDBQ7::flush_buffer_delay).ToUTF8(), "2");
  EXPECT_EQ(fDatabase.fSettings->GetValue(SettingsPHP::port_number), 9100);

  // A component writes into settings of its own that go nowhere.
  SettingsDatabase host;
  struct Component : SettingsDatabase {
    IQ7ShellDatabase* fHost = nullptr;
    IQ7ShellDatabase* GetHostDatabase_application() override { return fHost; }
  } component;
  component.fHost = &host;
  component.fSettings = fDatabase.fSettings;
  {
    VQ7SettingsWriter writer(&component);
    EXPECT_NE(writer.GetSettings(), fDatabase.fSettings.Get());
    writer.GetSettings()->SetValue(SettingsServer::publication_port, 1, true);
  }
  EXPECT_EQ(component.fLocksTaken, 0);
  EXPECT_EQ(fDatabase.fSettings->GetValue(SettingsServer::publication_port), 20500);
}

TEST_F(DatabaseSettings, ADamagedResourceReadsAsNothing) {
  const char junk[] = "\x01\x02not a bag";
  ASSERT_EQ(kRes_OK, fContainer->AddResData(kDatabaseSettingsResType, 0, junk, sizeof junk));
  VValueBag bag;
  {
    StErrorContextInstaller quiet(false, true);
    EXPECT_FALSE(VDBSettingsDelegate::ReadPreferences(fContainer.get(), bag));
    VDBSettingsDelegate delegate(fContainer.get());
    EXPECT_EQ(delegate.DoReadPreferences(), nullptr);
  }
}

TEST_F(DatabaseSettings, LegacySchedulerRecordsAreConverted) {
  const sWORD single[3] = {4, 2, 8};
  ASSERT_EQ(kRes_OK, fContainer->AddResData(kLegacySchedulerResType, 1, single, sizeof single));
  fDatabase.fSettings->SetValue(SettingsCPU::for_server, 77, false);
  ConvertSchedulerValuesToV12(fContainer.get(), fDatabase.fSettings.Get());
  EXPECT_EQ(fDatabase.fSettings->GetValue(SettingsCPU::for_mono), PackLegacySchedulerRecord(single));
  EXPECT_EQ(fDatabase.fSettings->GetValue(SettingsCPU::for_server), -2);  // no record
  EXPECT_FALSE(fDatabase.fSettings->HasAttribute(SettingsCPU::for_remote, true));  // -2 is the inherited value
}

}  // namespace q7::test
