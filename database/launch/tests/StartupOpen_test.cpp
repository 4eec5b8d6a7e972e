// The guarded open on real files, with dialogs that answer as a table says: the option
// key's choices, a missing data file, the shift key, and file versions.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/VQ7RestartRequest.h"
#include "database/application/ApplicationErrors.h"
#include "database/launch/StartupOpen.h"
#include "database/startup/StartupDialogs.h"
#include "database/tests/ResourceTestSupport.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/files/VFile.h"

namespace q7 {
namespace {

using namespace vkit;
using test::TempFolder;

VFilePath PathOf(const std::string& path) { return VFilePath(VString(path.c_str())); }

// Answers as set, and counts the questions.
class ScriptedDialogs : public IQ7StartupDialogs {
 public:
  bool IsOptionKeyDown() override { return fOption; }
  bool IsShiftKeyDown() override { return fShift; }
  void RunAltOpenDialog(const VFilePath&, AltOpenDialogResult& out) override {
    ++fAltOpens;
    out = AltOpenDialogResult();
    out.fChoice = fChoice;
    out.fDataFile = fFile;
  }
  VFilePath ShowMissingDataFile(const VFilePath&, bool& outCreated) override {
    ++fMissing;
    outCreated = fCreate;
    return fFile;
  }
  bool Confirm(const VString&) override {
    ++fConfirms;
    return fYes;
  }
  void Alert(const VString&) override { ++fAlerts; }

  bool fOption = false, fShift = false, fCreate = false, fYes = false;
  sLONG fChoice = kAltOpen_Continue;
  VFilePath fFile;
  int fAltOpens = 0, fMissing = 0, fConfirms = 0, fAlerts = 0;
};

class GuardedOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", (fFolder / "config").c_str(), 1);
    SetStartupDialogs(&fDialogs);
    VRefPtr<VDatabaseStartupParameters> params = Params("Shop.Q7D");
    params->fCreateStructureFile = params->fCreateDataFile = true;
    ASSERT_TRUE(Open(params.Get()));
  }
  void TearDown() override { SetStartupDialogs(nullptr); }
  VRefPtr<VDatabaseStartupParameters> Params(const std::string& data) {
    VRefPtr<VDatabaseStartupParameters> params = AdoptRef(new VDatabaseStartupParameters);
    params->fStructureFile = PathOf(fFolder / "Shop.Q7B");
    if (!data.empty()) params->fDataFile = PathOf(fFolder / data);
    return params;
  }
  bool Open(VDatabaseStartupParameters* params) {
    StErrorContextInstaller errors(false, true);
    ClearRestartRequest();
    VRefPtr<VQ7Database_application_impl> db = TryOpenFile(params, nullptr);
    fReported = errors.GetContext()->GetLastErrorCode() == VE_DB_CANNOT_OPEN_DATABASE;
    return bool(db);
  }
  bool Exists(const std::string& name) { return VFile(PathOf(fFolder / name)).Exists(); }

  TempFolder fFolder;
  ScriptedDialogs fDialogs;
  bool fReported = false;
};

TEST_F(GuardedOpen, OptionKeyChoices) {
  const struct {
    sLONG choice;
    const char* file;  // the data file the dialog chose
    bool opened;
    const char* created;  // a data file that must exist afterwards
  } cases[] = {
      {kAltOpen_Continue, "", true, ""},
      {kAltOpen_Quit, "", false, ""},
      {kAltOpen_NewDataFile, "Fresh.Q7D", true, "Fresh.Q7D"},
      {kAltOpen_OtherDataFile, "Shop.Q7D", true, ""},
      {kAltOpen_OtherDataFile, "", false, ""},
      {kAltOpen_Restore, "", false, ""},
  };
  fDialogs.fOption = true;
  for (const auto& c : cases) {
    fDialogs.fChoice = c.choice;
    fDialogs.fFile = *c.file ? PathOf(fFolder / c.file) : VFilePath();
    VRefPtr<VDatabaseStartupParameters> params = Params("Shop.Q7D");
    EXPECT_EQ(Open(params.Get()), c.opened) << c.choice;
    EXPECT_EQ(fReported, !c.opened) << c.choice;
    if (*c.created) EXPECT_TRUE(Exists(c.created)) << c.choice;
  }
  EXPECT_EQ(fDialogs.fAltOpens, 6);
}

TEST_F(GuardedOpen, MaintenanceCenterAsksARestartWithTheTools) {
  fDialogs.fOption = true;
  fDialogs.fChoice = kAltOpen_MaintenanceCenter;
  VRefPtr<VDatabaseStartupParameters> params = Params("Shop.Q7D");
  EXPECT_FALSE(Open(params.Get()));
  VRefPtr<VValueBag> restart = RetainRestartRequest();
  ASSERT_TRUE(restart);
  bool tools = false;
  EXPECT_TRUE(restart->GetBool(VString("open_tools"), tools) && tools);
}

TEST_F(GuardedOpen, OptionKeyWithAStructureToCreateFailsWithoutDialog) {
  fDialogs.fOption = true;
  VRefPtr<VDatabaseStartupParameters> params = AdoptRef(new VDatabaseStartupParameters);
  params->fStructureFile = PathOf(fFolder / "New.Q7B");
  params->fCreateStructureFile = true;
  EXPECT_FALSE(Open(params.Get()));
  EXPECT_TRUE(fReported);
  EXPECT_EQ(fDialogs.fAltOpens, 0);
  EXPECT_FALSE(Exists("New.Q7B"));
}

TEST_F(GuardedOpen, MissingDataFileAsksAndTheAnswerIsUsed) {
  VRefPtr<VDatabaseStartupParameters> params = Params("Gone.Q7D");
  EXPECT_FALSE(Open(params.Get())) << "no answer: no open";
  EXPECT_FALSE(Exists("Gone.Q7D"));
  fDialogs.fFile = PathOf(fFolder / "Made.Q7D");
  fDialogs.fCreate = true;
  params = Params("Gone.Q7D");
  EXPECT_TRUE(Open(params.Get()));
  EXPECT_TRUE(Exists("Made.Q7D"));
  EXPECT_EQ(fDialogs.fMissing, 2);
}

TEST_F(GuardedOpen, ShiftKeyAsksTheLoginDialog) {
  fDialogs.fShift = true;
  VRefPtr<VDatabaseStartupParameters> params = Params("Shop.Q7D");
  EXPECT_TRUE(Open(params.Get()));
  EXPECT_TRUE(params->fOpenLoginDialog);
}

TEST_F(GuardedOpen, FileVersions) {
  const struct {
    const char* file;
    int userVersion;  // major << 16 | minor
    bool opened;
    int confirms;
  } cases[] = {
      {"Shop.Q7D", 0x10000, true, 0},   // the engine's own
      {"Shop.Q7D", 0x10005, true, 0},   // a later minor version
      {"Shop.Q7D", 0x20000, false, 0},  // one major version ahead
      {"Shop.Q7D", 0x30000, false, 0},  // two ahead
      {"Shop.Q7D", 0x00005, false, 1},  // older: asked, and never converted
      {"Shop.Q7B", 0x20000, false, 0},  // a newer structure
  };
  for (const auto& c : cases) {
    const std::string file = fFolder / c.file;
    test::RunCommand("sqlite3 '" + file + "' 'PRAGMA user_version=" + std::to_string(c.userVersion) + "'");
    fDialogs.fConfirms = 0;
    VRefPtr<VDatabaseStartupParameters> params = Params("Shop.Q7D");
    EXPECT_EQ(Open(params.Get()), c.opened) << c.file << " " << c.userVersion;
    EXPECT_EQ(fDialogs.fConfirms, c.confirms) << c.file << " " << c.userVersion;
    test::RunCommand("sqlite3 '" + file + "' 'PRAGMA user_version=0'");
  }
}

}  // namespace
}  // namespace q7
