#include <gtest/gtest.h>

#include "app/settings/Q7FileNames.h"
#include "app/settings/Q7Folders.h"
#include "app/tests/SettingsTestSupport.h"
#include "platform/bedrock/files/VFilePath.h"

using namespace q7;
using namespace q7test;
using vkit::sLONG;
using vkit::VFolder;
using vkit::VString;

namespace {

std::string Kind(sLONG kind, bool create, IQ7ShellDatabase* db = nullptr) {
  vkit::VRefPtr<VFolder> folder = vkit::AdoptRef(RetainQ7Folder(kind, create, db));
  return PathOf(folder.Get());
}

}  // namespace

TEST(Q7Folders, SystemFolderKindsFollowXDGAndItsDefaults) {
  TempDir tmp;
  ScopedEnv home("HOME", tmp.Sub("home"));
  struct Case {
    sLONG kind;
    const char* variable;
    const char* set;       // relative to tmp, with the variable set
    const char* fallback;  // relative to tmp, with the variable unset
  };
  const Case cases[] = {
      {kQ7Folder_UserProduct, "XDG_CONFIG_HOME", "cfg/Q7/", "home/.config/Q7/"},
      {kQ7Folder_UserProductState, "XDG_STATE_HOME", "state/Q7/", "home/.local/state/Q7/"},
      {kQ7Folder_UserCache, "XDG_CACHE_HOME", "cache/Q7/", "home/.cache/Q7/"},
      {kQ7Folder_ApplicationData, "XDG_DATA_HOME", "data/", "home/.local/share/"},
      {kQ7Folder_ApplicationDataProduct, "XDG_DATA_HOME", "data/Q7/", "home/.local/share/Q7/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    std::string base = std::string(c.set).substr(0, std::string(c.set).find('/'));
    {
      ScopedEnv env(c.variable, tmp.Sub(base));
      EXPECT_EQ(Kind(c.kind, false), "<none>");  // created only when asked
      EXPECT_EQ(Kind(c.kind, true), tmp.Sub(c.set));
      EXPECT_EQ(Kind(c.kind, false), tmp.Sub(c.set));
    }
    for (const char* unset : {(const char*)nullptr, "", "relative/path"}) {
      ScopedEnv env(c.variable, unset ? std::optional<std::string>(unset) : std::nullopt);
      EXPECT_EQ(Kind(c.kind, true), tmp.Sub(c.fallback));
    }
  }
  // Kinds made inside the user's product folder.
  ScopedEnv cfg("XDG_CONFIG_HOME", tmp.Sub("cfg"));
  EXPECT_EQ(Kind(kQ7Folder_FavoritesRemote, true), tmp.Sub("cfg/Q7/Favorites v16/Remote/"));
  EXPECT_EQ(Kind(kQ7Folder_FavoritesLocal, true), tmp.Sub("cfg/Q7/Favorites v16/Local/"));
  EXPECT_EQ(Kind(kQ7Folder_UserDatabasePrefs, true), tmp.Sub("cfg/Q7/"));
}

TEST(Q7Folders, DatabaseKindsNeedADatabaseAndBuildNextToItsFiles) {
  TempDir tmp;
  ScopedEnv cfg("XDG_CONFIG_HOME", tmp.Sub("cfg"));
  tmp.Write("db/Base.Q7B", "");
  tmp.Write("data/Base.Q7D", "");
  FakeShellDatabase db(tmp.Sub("db/Base.Q7B"), tmp.Sub("data/Base.Q7D"));

  EXPECT_EQ(Kind(kQ7Folder_None, true, &db), "<none>");
  for (sLONG kind : {2, 22, 23, 30, 31, 36, 39, 40, 41, 42, 43, 44, 48, 49, 51}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(Kind(kind, true, nullptr), "<none>");
  }
  // Without a database, kind 3 is the executable's folder.
  EXPECT_EQ(Kind(kQ7Folder_Database, false), Kind(kQ7Folder_Executable, false));

  EXPECT_EQ(Kind(kQ7Folder_Database, false, &db), tmp.Sub("db/"));
  EXPECT_EQ(Kind(kQ7Folder_DataFileFolder, false, &db), tmp.Sub("data/"));
  EXPECT_EQ(Kind(kQ7Folder_DatabasePluginsCache, false, &db), "<none>");
  EXPECT_EQ(Kind(kQ7Folder_DatabasePluginsCache, true, &db), tmp.Sub("db/Plugins/Cache/"));
  EXPECT_EQ(Kind(kQ7Folder_DatabaseResourcesCache, true, &db), tmp.Sub("db/Resources/Cache/"));
  EXPECT_EQ(Kind(kQ7Folder_UserDatabasePrefs, true, &db), tmp.Sub("cfg/Q7/Base.Q7B/"));
  EXPECT_EQ(Kind(kQ7Folder_DataFilePreferences, true, &db), tmp.Sub("data/Preferences/"));

  // A component's user folder is its host's.
  FakeShellDatabase component(tmp.Sub("comp/Comp.Q7B"));
  component.fHost = &db;
  EXPECT_EQ(Kind(kQ7Folder_UserDatabasePrefs, true, &component), tmp.Sub("cfg/Q7/Base.Q7B/"));

  // Without a structure file, the running application's folder is the database folder.
  FakeShellDatabase fileless("");
  EXPECT_EQ(Kind(kQ7Folder_Database, false, &fileless), "<none>");
  {
    ScopedRunningDatabase running(&db);
    EXPECT_EQ(Kind(kQ7Folder_Database, false, &fileless), tmp.Sub("db/"));
    EXPECT_EQ(Kind(kQ7Folder_StructureFileFolder, false, &fileless), "<none>");  // no fallback
  }

  // Graph templates: the database's own when they exist, else the application's.
  EXPECT_EQ(Kind(kQ7Folder_GraphTemplates, false, &db).find(tmp.Sub("db/")), std::string::npos);
  tmp.Write("db/Resources/GraphTemplates/t.svg", "");
  EXPECT_EQ(Kind(kQ7Folder_GraphTemplates, false, &db), tmp.Sub("db/Resources/GraphTemplates/"));

  // The application's plug-ins: beside the application locally, inside the database folder
  // on a remote client.
  db.fRemote = true;
  EXPECT_EQ(Kind(kQ7Folder_ApplicationPluginsCache, true, &db), tmp.Sub("db/Q7/Plugins/Cache/"));
}

TEST(Q7Folders, LinksNamedLogsOrPreferencesAreFollowed) {
  TempDir tmp;
  tmp.Write("db/Base.Q7B", "");
  fs::create_directories(tmp.Sub("elsewhere/logs"));
  fs::create_directories(tmp.Sub("elsewhere/prefs"));
  fs::create_directory_symlink(tmp.Sub("elsewhere/logs"), tmp.Sub("db/Logs"));
  fs::create_directory_symlink(tmp.Sub("elsewhere/prefs"), tmp.Sub("db/Preferences"));
  FakeShellDatabase db(tmp.Sub("db/Base.Q7B"));
  EXPECT_EQ(Kind(kQ7Folder_Logs, false, &db), tmp.Sub("elsewhere/logs/"));
  EXPECT_EQ(Kind(kQ7Folder_DatabasePreferences, false, &db), tmp.Sub("elsewhere/prefs/"));
  vkit::VFilePath structure(VString(tmp.Sub("db/Base.Q7B").c_str()), vkit::FPS_POSIX);
  vkit::VRefPtr<VFolder> logs = vkit::AdoptRef(RetainQ7LogFolder(&structure, false));
  EXPECT_EQ(PathOf(logs.Get()), tmp.Sub("elsewhere/logs/"));
  EXPECT_EQ(RetainQ7LogFolder(nullptr, true), nullptr);

  // Without a link, "Logs" is made next to the structure when asked.
  tmp.Write("db2/Other.Q7B", "");
  FakeShellDatabase other(tmp.Sub("db2/Other.Q7B"));
  EXPECT_EQ(Kind(kQ7Folder_Logs, false, &other), "<none>");
  EXPECT_EQ(Kind(kQ7Folder_Logs, true, &other), tmp.Sub("db2/Logs/"));
}

TEST(Q7Folders, LanguageSelectors) {
  TempDir tmp;
  tmp.Write("db/Base.Q7B", "");
  tmp.Write("data/Base.Q7D", "");
  FakeShellDatabase db(tmp.Sub("db/Base.Q7B"), tmp.Sub("data/Base.Q7D"));
  VString path("kept");
  GetQ7FolderPathFromLanguageSelector(&db, path, 3, false);  // local database: unchanged
  EXPECT_EQ(path.ToUTF8(), "kept");
  GetQ7FolderPathFromLanguageSelector(&db, path, 1, false);  // unknown selector: unchanged
  EXPECT_EQ(path.ToUTF8(), "kept");
  GetQ7FolderPathFromLanguageSelector(&db, path, 5, false);
  EXPECT_EQ(path.ToUTF8(), tmp.Sub("db/"));
  GetQ7FolderPathFromLanguageSelector(&db, path, 7, false);  // always created
  EXPECT_EQ(path.ToUTF8(), tmp.Sub("db/Logs/"));
  EXPECT_TRUE(fs::is_directory(tmp.Sub("db/Logs")));
  GetQ7FolderPathFromLanguageSelector(&db, path, 9, false);
  EXPECT_EQ(path.ToUTF8(), tmp.Sub("data/"));
  GetQ7FolderPathFromLanguageSelector(&db, path, 8, false);  // no web server: none
  EXPECT_TRUE(path.IsEmpty());
  db.fRemote = true;
  GetQ7FolderPathFromLanguageSelector(&db, path, 3, false);
  EXPECT_EQ(path.ToUTF8(), tmp.Sub("db/"));

  VString app;
  MakeApplicationPath(app);
  ASSERT_FALSE(app.IsEmpty());
  EXPECT_NE(app.GetUniChar(app.GetLength()), '/');
}

TEST(Q7FileNames, ExtensionsMatchWithoutRegardToCase) {
  vkit::VFilePath structure(VString("/tmp/My.Base.q7b"), vkit::FPS_POSIX);
  EXPECT_TRUE(structure.MatchExtension(kQ7StructureFileExtension));
  EXPECT_FALSE(structure.MatchExtension(kQ7CompiledStructureFileExtension));
  EXPECT_EQ(kQ7SQLScriptKind.ToUTF8(), "public.sql");
  EXPECT_EQ(kQ7StructureFileKind.ToUTF8(), kQ7DomainPrefix.ToUTF8() + ".q7.structure-file");
}
