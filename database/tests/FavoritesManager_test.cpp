// The recent-databases lists over real folders of shortcut files, their times set with
// `touch -d`.
#include <gtest/gtest.h>

#include <filesystem>

#include "database/startup/VDatabaseStartupParameters.h"
#include "database/startup/VQ7FavoritesManager.h"
#include "database/tests/ResourceTestSupport.h"

namespace q7::test {

using namespace vkit;
namespace fs = std::filesystem;

namespace {

VFilePath Posix(const std::string& path) { return VFilePath(VString(path.c_str()), FPS_POSIX); }
VFilePath Folder(const std::string& path) { return Posix(path + "/"); }

void Touch(const std::string& file, const std::string& when) {
  int status = 0;
  RunCommand("touch -d '" + when + "' '" + file + "'", &status);
  ASSERT_EQ(0, status);
}

void WriteLocal(const std::string& shortcut, const std::string& structure) {
  VDatabaseStartupParameters p;
  p.fStructureFile = Posix(structure);
  ASSERT_EQ(VE_OK, p.SaveToFile(Posix(shortcut)));
}

void WriteRemote(const std::string& shortcut, const char* serverPath) {
  VDatabaseStartupParameters p;
  p.SetServerToConnect(VString("Shop"), VString(serverPath));
  ASSERT_EQ(VE_OK, p.SaveToFile(Posix(shortcut)));
}

std::vector<std::string> Names(const std::vector<VString>& names) {
  std::vector<std::string> out;
  for (const VString& n : names) out.push_back(n.ToUTF8());
  return out;
}

class Favorites : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(fFolder / "Local");
    fs::create_directories(fFolder / "Remote");
    fs::create_directories(fFolder / "Sales.q7base");
    fs::create_directories(fFolder / "Work");
    Make(fFolder / "Sales.q7base/Sales.Q7B");
    Make(fFolder / "Work/Sales.Q7B");
  }
  static void Make(const std::string& file) { FILE* f = fopen(file.c_str(), "w"); fclose(f); }
  TempFolder fFolder;
  VQ7FavoritesManager fManager{Folder(fFolder / "Local"), Folder(fFolder / "Remote")};
};

}  // namespace

TEST_F(Favorites, KeepsTheNewestAndDeletesTheRest) {
  for (int i = 1; i <= 17; ++i) {
    const std::string file = fFolder / ("Local/base" + std::to_string(i) + ".q7link");
    WriteLocal(file, fFolder / (i % 2 ? "Sales.q7base/Sales.Q7B" : "Work/Sales.Q7B"));
    Touch(file, "2024-01-" + std::to_string(10 + i) + " 12:00");
  }
  WriteLocal(fFolder / "Local/moved.q7link", fFolder / "Gone/Old.Q7B");
  Make(fFolder / "Local/garbage.q7link");
  Make(fFolder / "Local/notes.txt");  // not a shortcut: left alone
  fManager.ReloadFavorites();

  std::vector<VString> names;
  fManager.GetLocalNames(names);
  ASSERT_EQ(15u, names.size());
  EXPECT_EQ("Sales", Names(names)[0]);      // base17, in a package
  EXPECT_EQ("Sales.Q7B", Names(names)[1]);  // base16, in a plain folder
  VFilePath path;
  fManager.GetNthLocalPath(1, path);
  EXPECT_EQ(Posix(fFolder / "Local/base17.q7link").GetPath(), path.GetPath());
  fManager.GetNthLocalPath(16, path);
  EXPECT_TRUE(path.IsEmpty());
  EXPECT_FALSE(fs::exists(fFolder / "Local/base1.q7link"));
  EXPECT_FALSE(fs::exists(fFolder / "Local/base2.q7link"));
  EXPECT_TRUE(fs::exists(fFolder / "Local/base3.q7link"));
  EXPECT_FALSE(fs::exists(fFolder / "Local/moved.q7link"));
  EXPECT_FALSE(fs::exists(fFolder / "Local/garbage.q7link"));
  EXPECT_TRUE(fs::exists(fFolder / "Local/notes.txt"));

  // A second manager reading the same folder finds the same list.
  VQ7FavoritesManager again(Folder(fFolder / "Local"), Folder(fFolder / "Remote"));
  again.ReloadFavorites();
  std::vector<VString> names2;
  again.GetLocalNames(names2);
  EXPECT_EQ(Names(names), Names(names2));

  fManager.DeleteLocalFavoriteFiles();
  EXPECT_FALSE(fs::exists(fFolder / "Local/base3.q7link"));
  EXPECT_TRUE(fs::exists(fFolder / "Local/notes.txt"));
  EXPECT_TRUE(fs::exists(fFolder / "Work/Sales.Q7B"));  // the databases themselves stay
}

TEST_F(Favorites, RemoteNamesAndEqualTimes) {
  WriteRemote(fFolder / "Remote/Office.q7link", "10.0.0.5:19813");
  WriteRemote(fFolder / "Remote/Lab.q7link", "[fe80::1]:19813");
  WriteRemote(fFolder / "Remote/Bare.q7link", "fe80::2");
  WriteRemote(fFolder / "Remote/Twin.q7link", "host:1");
  Touch(fFolder / "Remote/Office.q7link", "2024-02-04 10:00");
  Touch(fFolder / "Remote/Lab.q7link", "2024-02-03 10:00");
  Touch(fFolder / "Remote/Bare.q7link", "2024-02-02 10:00");
  Touch(fFolder / "Remote/Twin.q7link", "2024-02-02 10:00");  // same time as Bare
  // A link in the folder that leads out of it is neither read nor deleted.
  fs::create_symlink(fFolder / "Work/Sales.Q7B", fFolder / "Remote/link.q7link");
  fManager.ReloadFavorites();
  std::vector<VString> names;
  fManager.GetRemoteNames(names);
  ASSERT_EQ(3u, names.size());
  EXPECT_EQ("Office - 10.0.0.5:19813", Names(names)[0]);
  EXPECT_EQ("Lab", Names(names)[1]);
  EXPECT_TRUE(Names(names)[2] == "Bare" || Names(names)[2] == "Twin - host:1");
  EXPECT_TRUE(fs::exists(fFolder / "Remote/Bare.q7link"));
  EXPECT_TRUE(fs::exists(fFolder / "Remote/Twin.q7link"));
  fManager.DeleteRemoteFavoriteFiles();
  EXPECT_TRUE(fs::exists(fFolder / "Work/Sales.Q7B"));
  EXPECT_TRUE(fs::is_symlink(fFolder / "Remote/link.q7link"));
}

}  // namespace q7::test
