#include <gtest/gtest.h>

#include <map>

#include "app/settings/Q7Folders.h"
#include "app/settings/Q7SettingsKeys.h"
#include "app/settings/VDBRemoteSettingsDelegate.h"
#include "app/settings/VQ7Preferences.h"
#include "app/tests/SettingsTestSupport.h"
#include "platform/bedrock/errors/VErrorContext.h"

using namespace q7;
using namespace q7test;
using vkit::sLONG;
using vkit::VString;

namespace {

const char* const kPages =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<prefs_pages>\n"
    "  <item_legacy old_path=\"/Database/Old\" new_path=\"/Database/Web/Config\"/>\n"
    "  <item path=\"/General/Startup\" kind=\"1\" page=\"3\"/>\n"
    "  <item path=\"/Database/Web/Config\" kind=\"2\" page=\"7\"/>\n"
    "  <item path=\"/Database/Nopage\" kind=\"2\"/>\n"
    "</prefs_pages>\n";

struct Shown {
  sLONG kind = 0, page = 0;
  bool lock = false;
};

struct FakeDialogs : IQ7PreferencesDialogs {
  bool open = false;
  std::vector<Shown> shown;
  bool BringPreferencesWindowToFront() override { return open; }
  bool Show(sLONG kind, IQ7ShellDatabase*, sLONG page, bool lock, bool* outSaved) override {
    shown.push_back({kind, page, lock});
    if (outSaved) *outSaved = true;
    return true;
  }
};

}  // namespace

TEST(VQ7Preferences, PagePathsResolveThroughTheLegacyListThenThePages) {
  TempDir tmp;
  tmp.Write("PreferencesPages.xml", kPages);
  vkit::VFile pages(VString(tmp.Sub("PreferencesPages.xml").c_str()), vkit::FPS_POSIX);
  FakeShellDatabase db("/nowhere/Base.Q7B");
  struct Case {
    const char* path;
    bool withDatabase;
    sLONG kind, wantKind, wantPage;
  } const cases[] = {
      {"  General/Startup//  ", true, 4, 1, 3},  // spaces, no leading slash, trailing slashes
      {"/general/startup", true, 4, 1, 3},       // compared without regard to case
      {"/Database/Web/Config", true, 4, 4, 7},   // "kind" 2 keeps the caller's kind
      {"/Database/Old", true, 3, 3, 7},          // through its new path
      {"/Database/Nopage", true, 3, 3, 0},
      {"/Unknown", true, 2, 2, 1},
      {"/", false, 3, 1, 1},
      {"", true, 2, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    sLONG kind = 0, page = 0;
    VQ7Preferences::GetPageAndKindForPath(VString(c.path), c.withDatabase ? &db : nullptr, c.kind, &pages, kind, page);
    EXPECT_EQ(kind, c.wantKind);
    EXPECT_EQ(page, c.wantPage);
  }
  tmp.Write("PreferencesPages.xml", "<prefs_pages><item");  // does not parse: page 1
  sLONG kind = 0, page = 0;
  VQ7Preferences::GetPageAndKindForPath(VString("/General/Startup"), &db, 4, &pages, kind, page);
  EXPECT_EQ(kind, 4);
  EXPECT_EQ(page, 1);
}

TEST(VQ7Preferences, DialogsOpenByKind) {
  FakeDialogs dialogs;
  SetQ7PreferencesDialogs(&dialogs);
  FakeShellDatabase db("/nowhere/Base.Q7B");
  VQ7Preferences* prefs = VQ7Preferences::Get();
  prefs->OpenDatabaseSettingsDialog(&db, 1);  // not a database settings kind
  prefs->OpenDatabaseSettingsDialog(nullptr, 2);
  EXPECT_TRUE(dialogs.shown.empty());
  prefs->OpenDatabaseSettingsDialog(&db, 3);
  prefs->OpenQ7PreferencesDialog();
  dialogs.open = true;
  prefs->OpenQ7PreferencesDialog();  // brought to the front instead
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[0].kind, 3);
  EXPECT_EQ(dialogs.shown[1].kind, 1);
  bool saved = false;
  prefs->OpenPrefOrSettingsDialogForPath(VString("/x"), nullptr, 3, true, &saved);
  EXPECT_TRUE(saved);
  EXPECT_EQ(dialogs.shown.back().kind, 1);
  EXPECT_TRUE(dialogs.shown.back().lock);
  SetQ7PreferencesDialogs(nullptr);
  prefs->OpenPrefOrSettingsDialogForPath(VString("/x"), nullptr, 3, true, &saved);
  EXPECT_FALSE(saved);
}

namespace {

// A remote database whose server files are kept in memory.
struct RemoteDatabase : FakeShellDatabase {
  RemoteDatabase() : FakeShellDatabase("/nowhere/R.Q7B") { fRemote = true; }
  std::map<std::pair<sLONG, std::string>, std::vector<vkit::uBYTE>> files;
  bool fail = false;
  vkit::VError ReadFileOnServer(sLONG kind, const VString& name, std::vector<vkit::uBYTE>& out) override {
    auto it = files.find({kind, name.ToUTF8()});
    if (fail || it == files.end()) return kNoServerFiles;
    out = it->second;
    return vkit::VE_OK;
  }
  vkit::VError WriteFileOnServer(sLONG kind, const VString& name, const std::vector<vkit::uBYTE>& data) override {
    if (fail) return kNoServerFiles;
    files[{kind, name.ToUTF8()}] = data;
    return vkit::VE_OK;
  }
};

}  // namespace

TEST(VDBRemoteSettingsDelegate, SettingsTravelAsXMLFilesOnTheServer) {
  RemoteDatabase db;
  auto structure = vkit::AdoptRef(new VDBRemoteSettingsDelegate(&db, VString("settings.Q7Settings"), true));
  auto data = vkit::AdoptRef(new VDBRemoteSettingsDelegate(&db, VString("settings.Q7Settings"), false));
  EXPECT_EQ(structure->GetFolderKind(), kQ7Folder_DatabasePreferences);
  EXPECT_EQ(data->GetFolderKind(), kQ7Folder_DataFilePreferences);
  EXPECT_EQ(structure->DoReadPreferences(), nullptr);  // no file yet

  vkit::VRefPtr<vkit::VPreferences> prefs =
      vkit::AdoptRef(vkit::VPreferences::Create(structure.Get(), nullptr));
  prefs->SetValue(SettingsServer::publication_port, 20001, false);
  ASSERT_TRUE(prefs->Flush());
  const auto& bytes = db.files[{kQ7Folder_DatabasePreferences, "settings.Q7Settings"}];
  std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
  EXPECT_NE(text.find("<preferences>"), std::string::npos);

  vkit::VRefPtr<vkit::VValueBag> back = vkit::AdoptRef(structure->DoReadPreferences());
  ASSERT_TRUE(back);
  EXPECT_EQ(SettingsServer::publication_port.GetUsingPath(back.Get()), 20001);
  EXPECT_EQ(data->DoReadPreferences(), nullptr);           // the other folder has none
  EXPECT_EQ(structure->DoReadPreferencesIfNecessary(), nullptr);

  db.files[{kQ7Folder_DataFilePreferences, "settings.Q7Settings"}] = {};  // an empty file: none
  EXPECT_EQ(data->DoReadPreferences(), nullptr);
  db.files[{kQ7Folder_DataFilePreferences, "settings.Q7Settings"}] = {'<', 'x'};
  EXPECT_EQ(data->DoReadPreferences(), nullptr);
  db.fail = true;
  EXPECT_FALSE(structure->DoWritePreferences(back.Get()));
  EXPECT_EQ(vkit::GetLastError(), vkit::VE_OK);  // the exchange's errors are discarded
}
