// The open sequence of the application database on real files: a new structure, the
// rescue of a deleted table's trigger and forms, and a failed open that leaves nothing
// behind.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "app/VQ7RestartRequest.h"
#include "app/settings/IQ7ShellDatabase.h"
#include "data/TableProxies.h"
#include "app/settings/Q7SettingsKeys.h"
#include "data/language/VDBTableContext.h"
#include "data/process/VDBBaseContext_dbq7.h"
#include "database/CPseudoResManager.h"
#include "database/VDBSettingsDelegate.h"
#include "database/application/ApplicationErrors.h"
#include "database/application/DatabaseCache.h"
#include "database/application/VPrimaryKeyValidator.h"
#include "database/application/VQ7Database_application_impl.h"
#include "database/catalogues/VFormList.h"
#include "database/catalogues/VMethodList.h"
#include "database/params/VQ7ParamRecord.h"
#include "database/resources/CPseudoResDBQ7.h"
#include "database/security/VSecurityManager.h"
#include "database/application/tests/StructureSettingsEdit.h"
#include "database/tests/ResourceTestSupport.h"
#include "language/engine/errors/LanguageErrors.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7Context.h"
#include "platform/dbq7/CDBQ7Manager.h"
#include "platform/dbq7/CDBQ7Table.h"
#include "platform/dbq7/DBQ7BagKeys.h"

namespace q7 {
namespace {

using namespace vkit;
using test::TempFolder;

VFilePath PathOf(const std::string& path) { return VFilePath(VString(path.c_str())); }

class OpenSequence : public ::testing::Test {
 protected:
  // Parameters for the structure and data file of the folder.
  VRefPtr<VDatabaseStartupParameters> Params(const std::string& structure, const std::string& data, bool create) {
    VRefPtr<VDatabaseStartupParameters> params = AdoptRef(new VDatabaseStartupParameters);
    params->fStructureFile = PathOf(fFolder / structure);
    params->fCreateStructureFile = create;
    if (!data.empty()) params->fDataFile = PathOf(fFolder / data);
    params->fCreateDataFile = create;
    return params;
  }
  vkit::VRefPtr<VQ7Database_application_impl> Open(VDatabaseStartupParameters* params, VError* outError = nullptr) {
    StErrorContextInstaller errors(false, true);
    vkit::VRefPtr<VQ7Database_application_impl> db = VQ7Database_application_impl::Open(params, false);
    if (outError) *outError = errors.GetContext()->GetLastErrorCode();
    return db;
  }
  // A structure whose engine has tables 1 and 3: table 2 was deleted.
  void MakeStructureWithHole(const std::string& name) {
    DBQ7StructureDef def;
    for (sLONG number : {1, 3}) {
      DBQ7TableDef table;
      table.fNumber = number;
      table.fName = VString(number == 1 ? "Customers" : "Orders");
      DBQ7FieldDef field;
      field.fName = VString("Code");
      table.fFields.push_back(field);
      def.fTables.push_back(table);
    }
    VRefPtr<CDBQ7Manager> engine = AdoptRef(CDBQ7Manager::RetainManager());
    VRefPtr<CDBQ7Base> base = AdoptRef(engine->CreateBase(fFolder / name, 2, &def));
    ASSERT_TRUE(base);
    base->Close();
  }

  TempFolder fFolder;
};

TEST(DatabaseName, PackageFolderOrStructureFile) {
  const struct {
    const char* fStructure;
    const char* fName;
  } cases[] = {
      {"/d/Invoices.q7base/Invoices.Q7B", "Invoices"},
      {"/d/Invoices.Q7BASE/Other.Q7B", "Invoices"},
      {"/d/Shop/Shop.Q7B", "Shop.Q7B"},
      {"/d/.q7base/Shop.Q7B", "Shop.Q7B"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(VQ7Database_application_impl::ComputeDatabaseName(PathOf(c.fStructure)).ToUTF8(), c.fName)
        << c.fStructure;
}

TEST_F(OpenSequence, NewStructureIsInstalledWhileOpenAndForgottenAfter) {
  auto db = Open(Params("Shop.Q7B", "Shop.Q7D", true).Get());
  ASSERT_TRUE(db);
  EXPECT_EQ(db->GetOpenStatus(), kOpenStatus_Open);
  EXPECT_EQ(GetApplicationDatabase(), db.Get());
  EXPECT_EQ(GetRunningShellDatabase(), db->GetShellView());
  EXPECT_EQ(GetApplicationTables(), db->GetTables());
  EXPECT_EQ(db->GetParam().GetVersion(), kCurrentStructureVersion);
  EXPECT_NE(db->GetParam().GetProjectFormListID(), 0u);
  EXPECT_TRUE(db->GetStructJournalFlagEnabled());
  EXPECT_TRUE(db->GetBase()->HasJournal());
  db.Clear();
  EXPECT_EQ(GetApplicationDatabase(), nullptr);
  EXPECT_EQ(GetRunningShellDatabase(), nullptr);
  EXPECT_EQ(GetApplicationTables(), nullptr);
  EXPECT_EQ(CPseudoResManager::Global().GetStructureContainer(), nullptr);
}

TEST_F(OpenSequence, DeletedTableHandsItsTriggerAndFormsToTheOrphans) {
  MakeStructureWithHole("Shop.Q7B");
  ASSERT_FALSE(Open(Params("Shop.Q7B", "Shop.Q7D", false).Get()));  // no data file yet
  {
    auto params = Params("Shop.Q7B", "Shop.Q7D", false);
    params->fCreateDataFile = true;
    auto db = Open(params.Get());
    ASSERT_TRUE(db);
    EXPECT_EQ(db->GetParam().GetTableCount(), 3);
    EXPECT_NE(db->GetParam().GetTableFormListID(1), 0u);
    EXPECT_EQ(db->GetParam().GetTableFormListID(2), 0u);
  }
  // What the structure held before table 2 was deleted: its trigger (ID 77) and a form
  // catalogue with the form "Entry"; a method already has the first orphan name.
  sLONG orphanList = 0;
  {
    CPseudoResManager manager;
    std::unique_ptr<CPseudoResDBQ7> container = manager.OpenDBQ7(fFolder / "Shop.Q7B", nullptr, false);
    ASSERT_TRUE(container);
    VQ7StructureDatabase editor(EDatabaseKind::Application, VString("Shop.Q7B"), container.get(), nullptr);
    std::unique_ptr<VFormList> forms = VFormList::CreateNewFormList(&editor, container.get(), nullptr);
    ASSERT_TRUE(forms);
    rform entry;
    entry.SetName(VString("Entry"));
    ASSERT_TRUE(forms->AddFormWithLegacyInfo(500, entry));
    orphanList = forms->GetResID();
    std::unique_ptr<VMethodList> methods = VMethodList::LoadProjectMethodList(&editor, container.get(), 0);
    ASSERT_TRUE(methods);
    procrec taken;
    taken.SetName(VString("___Orphan___Trigger"));
    taken.SetID(5);
    ASSERT_TRUE(methods->AddMethodWithLegacyInfo(5, taken));
    VQ7ParamRecord record;
    ASSERT_TRUE(LoadPRQ7(container.get(), record, true));
    record.SetTriggerMethodID(2, 77);
    record.SetTableFormListID(2, uLONG(orphanList));
    ASSERT_TRUE(WritePRQ7(container.get(), record));
    container->Close(true);
  }
  auto db = Open(Params("Shop.Q7B", "Shop.Q7D", false).Get());
  ASSERT_TRUE(db);
  EXPECT_EQ(db->GetProjectMethodList()->GetMethodIDFromName(VString("___Orphan___Trigger_1")), 77);
  EXPECT_EQ(db->GetProjectFormList()->GetFormIDFromName(VString("___Orphan___Entry")), 500);
  EXPECT_FALSE(db->GetResourceContainer()->FindID(VFormList::kType, orphanList));
  EXPECT_EQ(db->GetParam().GetTriggerMethodID(2), 0);
  EXPECT_EQ(db->GetParam().GetTableFormListID(2), 0u);
}

TEST_F(OpenSequence, FailedOpenUnwindsAndTheNextOpenSucceeds) {
  ASSERT_TRUE(Open(Params("Shop.Q7B", "Shop.Q7D", true).Get()));
  ASSERT_TRUE(Open(Params("Other.Q7B", "Other.Q7D", true).Get()));
  // Another structure's data file: refused, nothing left installed or open.
  VError error = VE_OK;
  EXPECT_FALSE(Open(Params("Shop.Q7B", "Other.Q7D", false).Get(), &error));
  EXPECT_EQ(error, VE_DB_DATA_FILE_REFUSED);
  EXPECT_EQ(GetApplicationDatabase(), nullptr);
  EXPECT_EQ(GetApplicationTables(), nullptr);
  EXPECT_EQ(CPseudoResManager::Global().GetStructureContainer(), nullptr);
  EXPECT_FALSE(RetainRestartRequest());
  EXPECT_TRUE(Open(Params("Shop.Q7B", "Shop.Q7D", false).Get()));
  // A second open while one runs is refused.
  auto first = Open(Params("Shop.Q7B", "Shop.Q7D", false).Get());
  ASSERT_TRUE(first);
  EXPECT_FALSE(Open(Params("Other.Q7B", "Other.Q7D", false).Get(), &error));
  EXPECT_EQ(error, VE_DB_CANNOT_OPEN_DATABASE);
  EXPECT_EQ(GetApplicationDatabase(), first.Get());
}

TEST_F(OpenSequence, StructureOutsideUnicodeModeFailsAtTheLanguageStepAndUnwinds) {
  ASSERT_TRUE(Open(Params("Shop.Q7B", "Shop.Q7D", true).Get()));
  test::EditStructureSettings(fFolder / "Shop.Q7B", [](VValueBag* settings) {
    SettingsDatabaseMisc::unicode_mode.SetForcedUsingPath(settings, false);
  });
  VError error = VE_OK;
  EXPECT_FALSE(Open(Params("Shop.Q7B", "Shop.Q7D", false).Get(), &error));
  EXPECT_EQ(error, MakeErrorQ7(-10521));
  EXPECT_EQ(GetApplicationDatabase(), nullptr);
  EXPECT_EQ(GetApplicationTables(), nullptr);
  EXPECT_EQ(CPseudoResManager::Global().GetStructureContainer(), nullptr);
  // The data file was let go: another program may open it now.
  VRefPtr<CDBQ7Manager> engine = AdoptRef(CDBQ7Manager::RetainManager());
  VRefPtr<CDBQ7Base> base = AdoptRef(engine->OpenBase(fFolder / "Shop.Q7B", 32 | 2));
  ASSERT_TRUE(base);
  EXPECT_EQ(VE_OK, base->OpenDataFile(fFolder / "Shop.Q7D"));
  base->Close();
}

// The data file's name for the next minute, as a damaged one is kept (a minute, so that a
// machine under load cannot reach the rename after the names taken here).
std::vector<std::string> KeptNamesSoon(const std::string& base) {
  std::vector<std::string> names;
  for (std::time_t t = std::time(nullptr), end = t + 60; t <= end; ++t) {
    std::tm now{};
    localtime_r(&t, &now);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, " %d-%02d-%02d %02dh%02dm%02d.Q7D", now.tm_year + 1900, now.tm_mon + 1,
                  now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec);
    names.push_back(base + stamp);
  }
  return names;
}

TEST_F(OpenSequence, DamagedDataFileIsRebuiltFromItsJournalAndKept) {
  MakeStructureWithHole("Shop.Q7B");
  {
    auto params = Params("Shop.Q7B", "Shop.Q7D", true);
    auto db = Open(params.Get());
    ASSERT_TRUE(db);
    VRefPtr<CDBQ7Context> engine;
    VRefPtr<VDBBaseContext_dbq7> base = AdoptRef(db->CreateBaseContext(engine));
    ASSERT_TRUE(base);
    VDBTableContext* table = base->GetTableContext(1, true);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(table->CreateRecord(0) && table->SaveCurrentRecord(0));
    base->ReleaseDependencies();
  }
  std::filesystem::resize_file(fFolder / "Shop.Q7D", 5000);
  const std::string damaged = test::ReadFileBytes(fFolder / "Shop.Q7D");
  auto params = Params("Shop.Q7B", "Shop.Q7D", false);
  params->fDataOpeningMode = 4;
  // A kept name already taken: nothing is renamed, nothing rebuilt.
  const std::vector<std::string> taken = KeptNamesSoon("Shop");
  for (const std::string& name : taken) std::filesystem::create_directory(fFolder / name);
  ClearRestartRequest();
  EXPECT_FALSE(Open(params.Get()));
  EXPECT_EQ(test::ReadFileBytes(fFolder / "Shop.Q7D"), damaged);
  VRefPtr<VValueBag> restart = RetainRestartRequest();
  ASSERT_TRUE(restart);
  VDatabaseStartupParameters next;
  next.LoadFromBag(*restart);
  EXPECT_TRUE(next.fOpenTools);
  ClearRestartRequest();
  for (const std::string& name : taken) std::filesystem::remove(fFolder / name);

  auto db = Open(params.Get());
  ASSERT_TRUE(db);
  VRefPtr<CDBQ7Context> engine;
  VRefPtr<VDBBaseContext_dbq7> base = AdoptRef(db->CreateBaseContext(engine));
  EXPECT_EQ(base->GetTableContext(1, true)->CountRecords(), 3);
  base->ReleaseDependencies();
  int kept = 0;
  for (const auto& entry : std::filesystem::directory_iterator(fFolder.Path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("Shop 2", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".Q7D") {
      ++kept;
      EXPECT_EQ(test::ReadFileBytes(entry.path().string()), damaged);
    }
  }
  EXPECT_EQ(kept, 1);
}

TEST_F(OpenSequence, DataFileNeedingRecoveryAsksARestartInTheDamagedDataMode) {
  ASSERT_TRUE(Open(Params("Shop.Q7B", "Shop.Q7D", true).Get()));
  std::filesystem::resize_file(fFolder / "Shop.Q7D", 5000);
  ClearRestartRequest();
  EXPECT_FALSE(Open(Params("Shop.Q7B", "Shop.Q7D", false).Get()));
  VRefPtr<VValueBag> restart = RetainRestartRequest();
  ASSERT_TRUE(restart);
  VDatabaseStartupParameters next;
  next.LoadFromBag(*restart);
  EXPECT_EQ(next.fDataOpeningMode, 4);
  EXPECT_EQ(next.fStructureFile, PathOf(fFolder / "Shop.Q7B"));
  ClearRestartRequest();
}

TEST_F(OpenSequence, WithPasswordsOnlyTheRightUserAndPasswordOpen) {
  ASSERT_TRUE(Open(Params("Shop.Q7B", "Shop.Q7D", true).Get()));
  VString designer, digest;
  {
    CPseudoResManager manager;
    std::unique_ptr<CPseudoResDBQ7> container = manager.OpenDBQ7(fFolder / "Shop.Q7B", nullptr, false);
    ASSERT_TRUE(container);
    VRefPtr<VSecurityManager> security = AdoptRef(new VSecurityManager(container.get()));
    ASSERT_TRUE(security->BaseOpened());
    ASSERT_TRUE(security->ChangeUserPassword(1, VString("secret")));
    ASSERT_TRUE(security->GetUserNameAndCypheredPassword(1, designer, digest));
    security->BaseClosed();
    container->Close(true);
  }
  const struct {
    const char* fUser;
    const char* fPassword;
    bool fOpens;
  } cases[] = {
      {"", "", false},          // nobody to ask: no token, no open
      {nullptr, "wrong", false},
      {"Nobody", "secret", false},
      {nullptr, "", false},
      {nullptr, "secret", true},  // nullptr: the designer's name
  };
  for (const auto& c : cases) {
    auto params = Params("Shop.Q7B", "Shop.Q7D", false);
    params->SetLoginUser(c.fUser ? VString(c.fUser) : designer, VString(c.fPassword), VString());
    VError error = VE_OK;
    auto db = Open(params.Get(), &error);
    EXPECT_EQ(bool(db), c.fOpens) << (c.fUser ? c.fUser : "designer") << " / " << c.fPassword;
    if (!c.fOpens) {
      EXPECT_EQ(error, VE_DB_LOGIN_REFUSED);
    }
  }
}

TEST_F(OpenSequence, ComponentsOfTheComponentsFolderAreOpenedWithTheDatabase) {
  std::filesystem::create_directories(fFolder / "Made");
  ASSERT_TRUE(Open(Params("Made/Lib.Q7B", "Made/Lib.Q7D", true).Get()));
  std::filesystem::create_directories(fFolder / "Components");
  std::filesystem::copy_file(fFolder / "Made/Lib.Q7B", fFolder / "Components/Lib.Q7B");
  auto db = Open(Params("Shop.Q7B", "Shop.Q7D", true).Get());
  ASSERT_TRUE(db);
  ASSERT_EQ(db->CountComponents(), 1);
  VQ7StructureDatabase* lib = db->GetNthComponent(1);
  ASSERT_TRUE(lib);
  VString name;
  lib->GetName(name, true);
  EXPECT_EQ(name.ToUTF8(), "Lib");
  EXPECT_EQ(lib->GetHost(), db.Get());
  EXPECT_TRUE(lib->IsComponent());
  EXPECT_TRUE(lib->GetProjectMethodList());
  EXPECT_TRUE(static_cast<VQ7LanguageDatabase*>(lib)->GetLanguageRoot());
}

}  // namespace
}  // namespace q7

namespace q7 {
namespace {

TEST_F(OpenSequence, TablesAddedWhileOpenGetTheirProxiesAndCatalogues) {
  MakeStructureWithHole("Shop.Q7B");
  auto params = Params("Shop.Q7B", "Shop.Q7D", false);
  params->fCreateDataFile = true;
  auto db = Open(params.Get());
  ASSERT_TRUE(db);
  bool changed = true;
  // Nothing moved: nothing done unless forced.
  const uLONG firstList = db->GetParam().GetTableFormListID(1);
  EXPECT_TRUE(db->SynchronizeFromDBQ7Structure(false, &changed));
  EXPECT_FALSE(changed);
  EXPECT_TRUE(db->SynchronizeFromDBQ7Structure(true, &changed));
  EXPECT_FALSE(changed);
  EXPECT_EQ(db->GetParam().GetTableFormListID(1), firstList);
  // A table made in the engine, in the hole and past the end.
  for (sLONG number : {2, 5}) {
    DBQ7TableDef def;
    def.fNumber = number;
    def.fName = VString(("Added" + std::to_string(number)).c_str());
    DBQ7FieldDef field;
    field.fName = VString("Code");
    def.fFields.push_back(field);
    VRefPtr<CDBQ7Table> table = AdoptRef(db->GetBase()->CreateTable(def));
    ASSERT_TRUE(table);
  }
  EXPECT_TRUE(db->SynchronizeFromDBQ7Structure(false, &changed));
  EXPECT_TRUE(changed);
  EXPECT_EQ(db->GetStructureStamp(), db->GetBase()->GetStructureStamp());
  EXPECT_EQ(db->GetParam().GetTableCount(), 5);
  for (sWORD t : {2, 5}) {
    EXPECT_TRUE(db->GetTables()->GetCritHandle(t)) << t;
    EXPECT_NE(db->GetParam().GetTableFormListID(t), 0u) << t;
    EXPECT_TRUE(db->GetTableFormList(t)) << t;
  }
  EXPECT_EQ(db->GetParam().GetTableFormListID(1), firstList);
  EXPECT_FALSE(db->GetTables()->GetCritHandle(4));
}

TEST_F(OpenSequence, PrimaryKeyCheckCountsTheTablesStillThere) {
  MakeStructureWithHole("Shop.Q7B");
  auto params = Params("Shop.Q7B", "Shop.Q7D", false);
  params->fCreateDataFile = true;
  auto db = Open(params.Get());  // neither table has a primary key: the open goes on
  ASSERT_TRUE(db);
  ASSERT_EQ(VE_OK, db->GetBase()->SetPrimaryKey(3, {1}));
  VPrimaryKeyValidator validator(db.Get());
  VError error = VE_OK;
  EXPECT_EQ(1, validator.ShowErrorDialog(error, 0));  // before a check: nothing to show
  EXPECT_NE(VE_OK, error);
  ASSERT_EQ(VE_OK, validator.CheckValidity());
  ASSERT_EQ(1, validator.GetFaultyTableCount());
  EXPECT_EQ("Customers", validator.GetFaultyTables()[0].fName.ToUTF8());
  EXPECT_EQ(kPrimaryKeyMissing, validator.GetFaultyTables()[0].fState);
  // A table trashed since is not counted.
  ASSERT_TRUE(db->GetTables()->GetCritHandle(1)->SetTrashedFlag(true, nullptr));
  ASSERT_EQ(VE_OK, validator.CheckValidity());
  EXPECT_EQ(0, validator.GetFaultyTableCount());
  EXPECT_EQ(VPrimaryKeyValidator(nullptr).CheckValidity(), MAKE_VERROR(FourCC("vkit"), 1));
}

}  // namespace
}  // namespace q7

namespace q7 {
namespace {

TEST(DatabaseCache, BestSizeForTheMachine) {
  constexpr sLONG8 MB = 1048576, GB = 1024 * MB;
  const struct {
    sLONG8 fMaximum, fMinimum, fReserved;
    sLONG fPercentage;
    sLONG8 fMemory, fSize;
  } cases[] = {
      {2 * GB, 100 * MB, 4 * GB, 50, 16 * GB, 2 * GB},       // half of 12 GB, kept to the maximum
      {8 * GB, 100 * MB, 4 * GB, 50, 16 * GB, 50 * (12 * GB / 100)},  // half of what is left
      {2 * GB, 100 * MB, 20 * GB, 50, 16 * GB, 100 * MB},    // nothing left: the minimum
      {50 * MB, 100 * MB, 0, 50, 16 * GB, 100 * MB},         // a maximum below the minimum
      {100 * MB, 100 * MB, 0, 90, 16 * GB, 100 * MB},
      {2 * GB, 300 * MB, 0, 1, 1 * GB, 300 * MB},            // a small share, raised to the minimum
  };
  for (const auto& c : cases)
    EXPECT_EQ(ComputeDatabaseBestCacheSize(c.fMaximum, c.fMinimum, c.fReserved, c.fPercentage, c.fMemory), c.fSize)
        << c.fMaximum << " " << c.fMinimum << " " << c.fReserved << " " << c.fPercentage;
}

TEST_F(OpenSequence, FixedCacheSizeAndNamesStoredInTheStructure) {
  std::filesystem::create_directories(fFolder / "Shop.q7base");
  ASSERT_TRUE(Open(Params("Shop.q7base/Shop.Q7B", "Shop.q7base/Shop.Q7D", true).Get()));
  test::EditStructureSettings(fFolder / "Shop.q7base/Shop.Q7B", [](VValueBag* settings) {
    SettingsCacheDBQ7::adaptative.SetForcedUsingPath(settings, false);
    SettingsCacheDBQ7::size_fixed.SetForcedUsingPath(settings, 64);
  });
  // The package and the data file renamed: the only data file of the package is found.
  std::filesystem::rename(fFolder / "Shop.q7base/Shop.Q7D", fFolder / "Shop.q7base/Sales.Q7D");
  std::filesystem::rename(fFolder / "Shop.q7base", fFolder / "Store.q7base");
  auto db = Open(Params("Store.q7base/Shop.Q7B", "", false).Get());
  ASSERT_TRUE(db);
  VRefPtr<CDBQ7Manager> engine = AdoptRef(CDBQ7Manager::RetainManager());
  EXPECT_EQ(engine->GetCacheSize(), 64 * 1048576);
  VRefPtr<VValueBag> properties = AdoptRef(db->RetainExtraProperties());
  ASSERT_TRUE(properties);
  EXPECT_EQ("Store", DBQ7BagKeys::package_name.GetUsingPath(properties.Get()).ToUTF8());
  EXPECT_EQ("Shop", DBQ7BagKeys::structure_file_name.GetUsingPath(properties.Get()).ToUTF8());
  EXPECT_EQ(db->GetDataFile().GetNativeUTF8(), (fFolder / "Store.q7base/Sales.Q7D"));
}

}  // namespace
}  // namespace q7
