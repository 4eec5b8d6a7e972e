// The start-up choice's pure rules and its files: stored paths, URLs, package folders,
// build settings, the data path mapping, a built client's server (with a fake finder) and
// its remembered login, and the name proposed for a new data file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <chrono>
#include <fstream>
#include <thread>

#include "app/settings/Q7FileNames.h"
#include "clientserver/IQ7ServerFinder.h"
#include "database/startup/BuiltApplication.h"
#include "database/startup/DatabaseSelection.h"
#include "database/startup/BuiltClient.h"
#include "database/startup/DataPathMapping.h"
#include "database/startup/ShortcutFiles.h"
#include "database/startup/StartupChoice.h"
#include "database/startup/StartupDialogs.h"
#include "database/startup/StructurePaths.h"
#include "database/tests/ResourceTestSupport.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/markup/VBagXML.h"

namespace q7 {
namespace {

using namespace vkit;
using test::TempFolder;

VFilePath Folder(const std::string& path) { return VFilePath(VString((path + "/").c_str())); }
VFilePath File(const std::string& path) { return VFilePath(VString(path.c_str())); }
std::string Text(const VString& s) { return s.ToUTF8(); }
void Write(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << text;
}
std::string Read(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A temporary folder that is also the user's data and settings folders.
class StartupFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_DATA_HOME", (fTemp / "share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (fTemp / "config").c_str(), 1);
  }
  // A built application App/bin/shop with these build settings (none when empty).
  VQ7BuiltApplication App(const std::string& settings) {
    if (!settings.empty()) Write(fTemp / "App/BuildSettings.xml", "<build_settings " + settings + "/>");
    VQ7BuiltApplication app(File(fTemp / "App/bin/shop"));
    app.fUserProductFolder = Folder(fTemp / "user");
    app.fRemoteFavoritesFolder = Folder(fTemp / "user/Remote");
    return app;
  }
  TempFolder fTemp;
};

TEST(StoredPaths, ResolveAgainstTheStructureFolder) {
  const VFilePath structure = File("/base/app/Shop.Q7B");
  const struct {
    const char* stored;
    const char* file;  // empty: no file
  } cases[] = {
      {"\\Data\\Shop.Q7D", "/base/app/Data/Shop.Q7D"},
      {":Data:Shop.Q7D", "/base/app/Data/Shop.Q7D"},
      {"Data/Shop.Q7D", "/base/app/Data/Shop.Q7D"},
      {"/elsewhere/missing.Q7D", "/elsewhere/missing.Q7D"},
      {"", ""},
      {"Data/", ""},
  };
  for (const auto& c : cases) {
    VFilePath out;
    EXPECT_EQ(ResolveStoredRelativPath(structure, VString(c.stored), out), *c.file != 0) << c.stored;
    EXPECT_EQ(Text(out.GetPath()), c.file) << c.stored;
  }
  EXPECT_EQ(Text(GetDefaultReadOnlyDataFilePath(structure).GetPath()), "/base/app/Default Data/Default.Q7D");
}

TEST(StartupURLs, ServerURLsAndOthers) {
  const struct {
    const char* url;
    bool filled;
    const char* server;
    const char* path;
    const char* user;
    const char* password;
  } cases[] = {
      {"q7://ann:pw@db.example:19812", true, "db.example", "db.example:19812", "ann", "pw"},
      {"Q7://db.example", true, "db.example", "db.example", "", ""},
      {"http://db.example", false, "", "", "", ""},
      {"q7://", false, "", "", "", ""},
      {"file:///nowhere/Shop.Q7B", false, "", "", "", ""},
  };
  for (const auto& c : cases) {
    VDatabaseStartupParameters params;
    EXPECT_EQ(GetStartupParametersForURL(VString(c.url), &params), c.filled) << c.url;
    VString server, user, password, digest;
    params.GetServerName(server);
    params.GetLoginUser(user, password, digest);
    EXPECT_EQ(Text(server), c.server) << c.url;
    EXPECT_EQ(Text(params.GetServerPath()), c.path) << c.url;
    EXPECT_EQ(Text(user), c.user) << c.url;
    EXPECT_EQ(Text(password), c.password) << c.url;
  }
}

TEST(StartupURLs, APasswordOfAURLIsWrittenToNoShortcut) {
  VDatabaseStartupParameters params;
  ASSERT_TRUE(GetStartupParametersForURL(VString("q7://ann:s3cret@host"), &params));
  VValueBag bag;
  params.SaveToBag(bag);
  VString xml;
  ASSERT_EQ(WriteBagToXML(bag, VString("database_shortcut"), xml), VE_OK);
  EXPECT_EQ(Text(xml).find("s3cret"), std::string::npos);
}

TEST(StartupURLs, LaunchArgumentsSortedIntoURLsAndDocuments) {
  const SystemStartupSources sources = MakeSystemStartupSources(
      nullptr, {VString("q7://h"), VString("/s/Shop.Q7B"), VString("FILE:///s/a.Q7B"), VString("c:/x.Q7D"),
                VString("Shop.Q7D"), VString("odd name:with colon.Q7D")});
  ASSERT_EQ(sources.fLaunchURLs.size(), 2u);
  EXPECT_EQ(Text(sources.fLaunchURLs[1]), "FILE:///s/a.Q7B");
  ASSERT_EQ(sources.fLaunchDocuments.size(), 4u);
  EXPECT_EQ(Text(sources.fLaunchDocuments[0].GetPath()), "/s/Shop.Q7B");
  EXPECT_TRUE(Text(sources.fLaunchDocuments[2].GetPath()).ends_with("/Shop.Q7D"));
}

TEST(PackageFolders, TheStructureChosen) {
  TempFolder temp;
  const struct {
    const char* folder;
    std::vector<const char*> files;
    const char* chosen;  // empty: none
  } cases[] = {
      {"Shop.q7base", {"Shop.Q7C", "Shop.Q7B"}, "Shop.Q7B"},
      {"Both.q7base", {"Other.Q7B", "Both.Q7C"}, "Other.Q7B"},
      {"Only.Q7BASE", {"Other.Q7C", "Notes.txt"}, "Other.Q7C"},
      {"Plain", {"Plain.Q7B"}, ""},
      {"Empty.q7base", {"Empty.Q7D"}, ""},
  };
  for (const auto& c : cases) {
    for (const char* f : c.files) Write(temp / (std::string(c.folder) + "/" + f), "x");
    const VFilePath chosen = GetStructureFileFromPackageFolder(Folder(temp / c.folder));
    EXPECT_EQ(Text(chosen.GetPath()), *c.chosen ? temp / (std::string(c.folder) + "/" + c.chosen) : "") << c.folder;
  }
}

TEST_F(StartupFiles, BuildSettingsLookupModes) {
  const std::string ro = Q7_DOMAIN_PREFIX ".BuildApp.ReadOnlyApp";
  const std::string mode = Q7_DOMAIN_PREFIX ".BuildApp.LastDataPathLookup";
  const struct {
    std::string settings;
    bool ok;
    sLONG lookup;
    bool client;
  } cases[] = {
      {"", true, kLookupInDbStruct, false},
      {"BuildName=\"Shop\"", true, kLookupInDbStruct, false},
      {ro + "=\"true\"", true, kLookupByAppName, false},
      {ro + "=\"true\" " + mode + "=\"InDbStruct\"", false, kLookupInDbStruct, false},
      {ro + "=\"true\" " + mode + "=\"ByAppPath\"", true, kLookupByAppPath, false},
      {mode + "=\"ByAppName\"", true, kLookupByAppName, false},
      {mode + "=\"Nowhere\"", false, kLookupInDbStruct, false},
      {"BuildHardLink=\"link\" " + mode + "=\"Nowhere\"", true, kLookupInDbStruct, true},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(fTemp / "App/BuildSettings.xml");
    VQ7BuiltApplication app = App(c.settings);
    StErrorContextInstaller errors(false, true);
    EXPECT_EQ(app.ReadSettings(), c.ok) << c.settings;
    EXPECT_EQ(app.fDataFilePathLookupMode, c.lookup) << c.settings;
    EXPECT_EQ(app.fIsEnginedClient, c.client) << c.settings;
    EXPECT_EQ(errors.GetContext()->IsEmpty(), c.ok) << c.settings;
  }
}

TEST_F(StartupFiles, DataFileConversionModeFromTheSettings) {
  for (const auto& [value, mode] : std::vector<std::pair<std::string, sLONG>>{{"1", 1}, {"2", 2}, {"3", 0}, {"x", 0}}) {
    VQ7BuiltApplication app = App("DataFileConversionMode=\"" + value + "\"");
    EXPECT_EQ(app.GetDataFileConversionMode(), mode) << value;
  }
  std::filesystem::remove(fTemp / "App/BuildSettings.xml");
  EXPECT_EQ(App("").GetDataFileConversionMode(), 0);
}

TEST_F(StartupFiles, NamesFromTheSettingsStayNamesInTheirFolders) {
  for (const char* name : {"../Escaped", "..", "a/b"}) {
    VQ7BuiltApplication app =
        App(std::string("DatabaseOutsidePackage=\"true\" CFBundleShortVersionString=\"1.0\" CFBundleName=\"") + name + "\"");
    app.fApplicationDataFolder = Folder(fTemp / "share/data");
    std::filesystem::create_directories(fTemp / "share/data");
    Write(fTemp / "App/Database/shop.Q7C", "x");
    app.InitDatabaseOutsidePackage();
    app.PrepareDatabaseOutsidePackage();
    EXPECT_FALSE(app.fOutsidePackageShortcutPath.IsValid()) << name;
    EXPECT_FALSE(std::filesystem::exists(fTemp / "share/Escaped")) << name;
    EXPECT_FALSE(GetRememberedLoginPath(app, VString(name), true).IsValid()) << name;
  }
}

TEST_F(StartupFiles, MappingLookupRules) {
  VValueBag mapping;
  ASSERT_EQ(LoadBagFromXML(
                "<DataPathMapping>"
                "<DataPathEntry executablePath=\"/apps/One/bin/shop\" dataFilePath=\"/d/one.Q7D\" lastOpened=\"2026-01-02T00:00:00Z\"/>"
                "<DataPathEntry executablePath=\"/apps/Two/bin/shop\" dataFilePath=\"/d/two.Q7D\" lastOpened=\"2026-01-01T00:00:00Z\"/>"
                "<DataPathEntry executablePath=\"/apps/Bad/bin/shop\" dataFilePath=\"/d/bad.Q7D\" lastOpened=\"yesterday\"/>"
                "<DataPathEntry executablePath=\"/apps/Tie/bin/shop\" dataFilePath=\"/d/tie.Q7D\" lastOpened=\"2026-01-02T00:00:00Z\"/>"
                "</DataPathMapping>",
                VString("DataPathMapping"), mapping),
            VE_OK);
  const struct {
    sLONG mode;
    const char* executable;
    const char* data;
  } cases[] = {
      {kLookupByAppPath, "/apps/Two/bin/shop", "/d/two.Q7D"},
      {kLookupByAppPath, "/APPS/two/bin/SHOP", "/d/two.Q7D"},
      {kLookupByAppPath, "/apps/Bad/bin/shop", "/d/bad.Q7D"},
      {kLookupByAppPath, "/apps/Three/bin/shop", ""},
      {kLookupByAppName, "/apps/Three/bin/shop", "/d/tie.Q7D"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Text(LookUpDataPathMapping(mapping, c.mode, File(c.executable)).GetPath()), c.data) << c.executable;
}

TEST_F(StartupFiles, MappingSavesInPlaceOnlyWhenActive) {
  VQ7BuiltApplication app = App("");
  EXPECT_FALSE(SaveDataFilePathMapping(app, app.GetExecutablePath(), File("/d/one.Q7D")));
  EXPECT_FALSE(std::filesystem::exists(fTemp / "user/lastDataPath.xml"));
  app.fDataFilePathLookupMode = kLookupByAppPath;
  Write(fTemp / "user/lastDataPath.xml", "not xml");
  ASSERT_TRUE(SaveDataFilePathMapping(app, app.GetExecutablePath(), File("/d/one.Q7D")));
  ASSERT_TRUE(SaveDataFilePathMapping(app, File("/apps/Other/bin/shop"), File("/d/other.Q7D")));
  std::this_thread::sleep_for(std::chrono::milliseconds(5));  // a later time than the other entry's
  ASSERT_TRUE(SaveDataFilePathMapping(app, app.GetExecutablePath(), File("/d/two.Q7D")));
  VValueBag mapping;
  ASSERT_TRUE(LoadDataPathMapping(app, mapping));
  EXPECT_EQ(mapping.GetElementsCount(VString("DataPathEntry")), 2);
  EXPECT_EQ(Text(LookUpDataPathMapping(mapping, kLookupByAppPath, app.GetExecutablePath()).GetPath()), "/d/two.Q7D");
  EXPECT_EQ(Text(LookUpDataPathMapping(mapping, kLookupByAppName, File("/x")).GetPath()), "/d/two.Q7D");
  app.fIsEnginedClient = true;
  EXPECT_FALSE(LoadDataPathMapping(app, mapping));
}

// A network where the servers of the table answer, and addresses of the known hosts resolve.
class FakeFinder : public IQ7ServerFinder {
 public:
  bool FindAddress(const VString& address, std::vector<uint8_t>& out) override {
    VString host;
    sLONG port;
    ParseTransportAddress(address, host, port);
    for (const auto& h : fHosts)
      if (Text(host) == h) {
        out = {1, 2, 3, 4};
        return true;
      }
    return false;
  }
  void SetServerPortNumber(sLONG port) override { fPort = port; }
  // No answers: no network to ask.
  bool OpenBroadcast() override {
    ++fQueries;
    return !fAnswers.empty();
  }
  void DoBroadcast() override {}
  void ReadBroadcast(std::vector<ServerAnswer>& out) override { out = fAnswers; }
  void CloseBroadcast() override {}

  std::vector<std::string> fHosts;
  std::vector<ServerAnswer> fAnswers;
  sLONG fPort = -1;
  int fQueries = 0;
};

class BuiltClient : public StartupFiles {
 protected:
  void SetUp() override {
    StartupFiles::SetUp();
    SetServerFinder(&fFinder);
  }
  void TearDown() override { SetServerFinder(nullptr); }
  VQ7BuiltApplication Client(const std::string& more = "") {
    VQ7BuiltApplication app = App("BuildHardLink=\"x\" BuildName=\"Shop\" PublishName=\"Shop\" " + more);
    app.ReadSettings();
    return app;
  }
  void Shortcut(const std::string& attributes) {
    Write(fTemp / "App/Database/EnginedServer.Q7link", "<database_shortcut is_remote=\"true\" " + attributes + "/>");
  }
  FakeFinder fFinder;
};

TEST_F(BuiltClient, ServerFromTheShortcutWithItsPortAndLogin) {
  Shortcut("server_database_name=\"Shop\" server_path=\"db.example:19812\" user_name=\"ann\"");
  fFinder.fHosts = {"db.example"};
  VQ7BuiltApplication app = Client();
  VDatabaseStartupParameters params;
  ASSERT_TRUE(GetEngineClientDataBase(app, {}, params, false));
  VString name, user, password, digest;
  params.GetServerName(name);
  params.GetLoginUser(user, password, digest);
  EXPECT_EQ(Text(name), "Shop");
  EXPECT_EQ(Text(params.GetServerPath()), "db.example:19812");
  EXPECT_EQ(fFinder.fPort, 19812);
  EXPECT_EQ(Text(user), "ann");
  EXPECT_EQ(fFinder.fQueries, 0);
  EXPECT_FALSE(GetEngineClientDataBase(app, {}, params, true)) << "the option key leaves the shortcut unused";
}

TEST_F(BuiltClient, UnreachableShortcutSearchesTheNetworkUnlessReadOnly) {
  Shortcut("server_database_name=\"Shop\" server_path=\"gone.example\"");
  fFinder.fHosts = {"found.example"};
  fFinder.fAnswers = {{VString("Books"), VString("books.example:1")}, {VString("SHOP"), VString("found.example:2")},
                      {VString("Shop"), VString("second.example:3")}};
  VDatabaseStartupParameters params;
  ASSERT_TRUE(GetEngineClientDataBase(Client(), {}, params, false));
  EXPECT_EQ(Text(params.GetServerPath()), "found.example:2");
  EXPECT_NE(Read(fTemp / "App/Database/EnginedServer.Q7link").find("found.example:2"), std::string::npos)
      << "a server found on the network is saved for the next run";

  Shortcut("server_database_name=\"Shop\" server_path=\"gone.example\"");
  fFinder.fQueries = 0;
  VDatabaseStartupParameters readOnly;
  EXPECT_FALSE(GetEngineClientDataBase_ReadOnly(Client(Q7_DOMAIN_PREFIX ".BuildApp.ReadOnlyApp=\"true\""), {}, readOnly, false));
  EXPECT_EQ(fFinder.fQueries, 0);
}

TEST_F(BuiltClient, ReadOnlyClientFallsBackOnTheLastServer) {
  const std::string ro = Q7_DOMAIN_PREFIX ".BuildApp.ReadOnlyApp=\"true\"";
  VQ7BuiltApplication app = Client(ro);
  VDatabaseStartupParameters none;
  EXPECT_FALSE(GetEngineClientDataBase_ReadOnly(app, {}, none, false));
  SetParamsEnginedClient(app, VString("Shop"), VString("last.example:4"));
  EXPECT_FALSE(std::filesystem::exists(fTemp / "App/Database/EnginedServer.Q7link")) << "a read-only client writes no package file";
  VDatabaseStartupParameters params;
  ASSERT_TRUE(GetEngineClientDataBase_ReadOnly(app, {}, params, false));
  EXPECT_EQ(Text(params.GetServerPath()), "last.example:4");
}

TEST_F(BuiltClient, PublishNameCaretAgreesWithTheShortcut) {
  const struct {
    const char* publish;
    const char* shortcut;
    const char* name;
  } cases[] = {{"^Shop", "Shop", "Shop"}, {"Shop", "^Shop", "^Shop"}, {"^Shop", "^Shop", "^Shop"}};
  for (const auto& c : cases) {
    Shortcut(std::string("server_database_name=\"") + c.shortcut + "\" server_path=\"h\"");
    VQ7BuiltApplication app = Client();
    app.fPublishName = VString(c.publish);
    VString address, name;
    ASSERT_TRUE(GetParamsEnginedClient(app, address, name));
    EXPECT_EQ(Text(name), c.name) << c.publish << " " << c.shortcut;
  }
}

TEST_F(BuiltClient, NoBuildNameNoSearch) {
  VQ7BuiltApplication app = Client();
  app.fBuildName = VString();
  VString name, address;
  EXPECT_FALSE(FindBroadcastEnginedServer(app, name, address));
  EXPECT_EQ(fFinder.fQueries, 0);
}

TEST_F(BuiltClient, RememberedLoginLivesInTheStoreAndIsForgotten) {
  Shortcut("server_database_name=\"Shop\" server_path=\"h\"");
  VQ7BuiltApplication app = Client();
  const RememberedLogin login{VString("ann"), VString("pw-123"), VString("digest-456")};
  SetParamsEnginedClient(app, VString(), VString(), &login, true);
  const std::string mdp = fTemp / "user/Remote/Shop.mdp";
  EXPECT_NE(Read(mdp).find("ann"), std::string::npos);
  EXPECT_EQ(Read(mdp).find("pw-123"), std::string::npos);
  EXPECT_EQ(Read(mdp).find("digest-456"), std::string::npos);
  RememberedLogin found;
  VString address, name;
  ASSERT_TRUE(GetParamsEnginedClient(app, address, name, &found));
  EXPECT_EQ(Text(found.fUser), "ann");
  EXPECT_EQ(Text(found.fPassword), "pw-123");
  EXPECT_EQ(Text(found.fDigest), "digest-456");

  const RememberedLogin none;
  SetParamsEnginedClient(app, VString(), VString(), &none, true);
  EXPECT_EQ(Read(mdp).find("ann"), std::string::npos);
  VString password, digest;
  EXPECT_FALSE(FindLoginSecrets(File(mdp), password, digest));
}

TEST_F(StartupFiles, OlderFilesGiveTheirSecretToTheStore) {
  const std::string file = fTemp / "old.mdp";
  Write(file, "<database_shortcut user_name=\"ann\" password=\"pw-old\" md5_password=\"dg-old\" cache_folder_name=\"c\"/>");
  VRefPtr<VDatabaseStartupParameters> params = AdoptRef(ReadShortcutFile(File(file)));
  ASSERT_TRUE(params);
  VString user, password, digest;
  params->GetLoginUser(user, password, digest);
  EXPECT_EQ(Text(password), "pw-old");
  const std::string rewritten = Read(file);
  EXPECT_EQ(rewritten.find("pw-old"), std::string::npos);
  EXPECT_EQ(rewritten.find("dg-old"), std::string::npos);
  EXPECT_NE(rewritten.find("cache_folder_name"), std::string::npos) << "the other keys stay";
  params = AdoptRef(ReadShortcutFile(File(file)));
  params->GetLoginUser(user, password, digest);
  EXPECT_EQ(Text(password), "pw-old");
  EXPECT_EQ(Text(digest), "dg-old");
}

TEST(NewDataFiles, ProposedNameAndExtension) {
  TempFolder temp;
  Write(temp / "Shop.Q7D", "");
  Write(temp / "Shop1.Q7D", "");
  EXPECT_EQ(Text(ProposeNewDataFilePath(File(temp / "Shop.Q7B")).GetPath()), temp / "Shop2.Q7D");
  EXPECT_EQ(Text(ProposeNewDataFilePath(File(temp / "New.Q7B")).GetPath()), temp / "New.Q7D");
  for (const auto& [typed, path] : std::vector<std::pair<const char*, const char*>>{
           {"/d/new", "/d/new.Q7D"}, {"/d/new.txt", "/d/new.Q7D"}, {"/d/new.q7d", "/d/new.q7d"}})
    EXPECT_EQ(Text(WithDataFileExtension(File(typed)).GetPath()), path) << typed;
}

TEST(ServerAddresses, HostAndPort) {
  const struct {
    const char* address;
    const char* host;
    sLONG port;
  } cases[] = {{"db.example", "db.example", -1}, {"db.example:19812", "db.example", 19812},
               {"db.example:port", "db.example", -1}, {"[::1]:80", "[::1]", 80}, {"[::1]", "[::1]", -1},
               {":80", "", 80}, {"h:99999", "h", -1}};
  for (const auto& c : cases) {
    VString host;
    sLONG port = 0;
    ParseTransportAddress(VString(c.address), host, port);
    EXPECT_EQ(Text(host), c.host) << c.address;
    EXPECT_EQ(port, c.port) << c.address;
  }
}

TEST(HeadlessDialogs, AnswerAsCancelled) {
  IQ7StartupDialogs& dialogs = GetStartupDialogs();
  AltOpenDialogResult alt;
  dialogs.RunAltOpenDialog(File("/s/Shop.Q7B"), alt);
  EXPECT_EQ(alt.fChoice, kAltOpen_Quit);
  EXPECT_TRUE(alt.fQuiet);
  bool created = true;
  EXPECT_FALSE(dialogs.ShowMissingDataFile(File("/s/Shop.Q7B"), created).IsValid());
  EXPECT_FALSE(created);
  EXPECT_FALSE(dialogs.Confirm(VString("convert?")));
}

}  // namespace
}  // namespace q7

namespace q7 {
namespace {

// Dialogs that choose the servers of a list, one a call.
class ChoosingDialogs : public IQ7StartupDialogs {
 public:
  bool SelectServer(vkit::VString& outName, vkit::VString& outAddress, bool& outClearCache) override {
    if (fNext >= fServers.size()) return false;
    outName = vkit::VString(fServers[fNext].first);
    outAddress = vkit::VString(fServers[fNext++].second);
    outClearCache = true;
    return true;
  }
  std::vector<std::pair<const char*, const char*>> fServers;
  size_t fNext = 0;
};

TEST_F(BuiltClient, ChosenServerAskedAgainUntilItResolvesAndSavedUnlessReadOnly) {
  ChoosingDialogs dialogs;
  dialogs.fServers = {{"Shop", "gone.example"}, {"Shop", "db.example:5"}};
  fFinder.fHosts = {"db.example"};
  SetStartupDialogs(&dialogs);
  VDatabaseStartupParameters params;
  const bool chosen = SelectDatabase_remote(Client(), params);
  SetStartupDialogs(nullptr);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(params.GetServerPath().ToUTF8(), "db.example:5");
  EXPECT_TRUE(params.fClearCacheFolder);
  EXPECT_NE(Read(fTemp / "App/Database/EnginedServer.Q7link").find("db.example:5"), std::string::npos);
  VDatabaseStartupParameters cancelled;
  EXPECT_FALSE(SelectDatabase_remote(Client(), cancelled)) << "the headless choice is cancelled";
  EXPECT_FALSE(SelectDatabaseAndDataFileAndRelaunch());
}

}  // namespace
}  // namespace q7
