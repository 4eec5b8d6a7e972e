#include <gtest/gtest.h>

#include "app/settings/Q7FileNames.h"
#include "app/settings/Q7Folders.h"
#include "app/settings/Q7LogFiles.h"
#include "app/tests/SettingsTestSupport.h"
#include "platform/bedrock/errors/VErrorContext.h"

using namespace q7;
using namespace q7test;
using vkit::VString;

namespace {

std::string NameOf(vkit::VFile* file) {
  vkit::VRefPtr<vkit::VFile> held = vkit::AdoptRef(file);
  if (!held) return "<none>";
  VString name;
  held->GetName(name);
  return name.ToUTF8();
}

}  // namespace

TEST(Q7LogFiles, NamesByKindWithAndWithoutTimeStamp) {
  struct Case {
    vkit::sLONG kind;
    const char* name;
    const char* extension;
  } const cases[] = {{1, "Base_Verify_Log", ".xml"},
                     {2, "Base_Compact_Log", ".xml"},
                     {3, "Base_Repair_Log", ".xml"},
                     {4, "DataConversion_Log", ".log"},
                     {9, "", ".xml"}};
  for (const Case& c : cases) {
    VString name, extension;
    GetQ7LogFileName(c.kind, VString("Base"), false, name, extension);
    EXPECT_EQ(name.ToUTF8(), c.name);
    EXPECT_EQ(extension.ToUTF8(), c.extension);
  }
  VString name, extension;
  GetQ7LogFileName(1, VString("Base"), true, name, extension);
  int y, mo, d, h, mi, s;
  ASSERT_EQ(std::sscanf(name.ToUTF8().c_str(), "Base_Verify_Log_%4d-%2d-%2d %2d-%2d-%2d", &y, &mo, &d, &h, &mi, &s), 6);
  EXPECT_EQ(name.GetLength(), VString("Base_Verify_Log_2026-01-01 00-00-00").GetLength());
}

TEST(Q7LogFiles, LatestLogIsTheLatestStampElseTheUnstampedOne) {
  TempDir tmp;
  tmp.Write("db/Base.Q7B", "");
  FakeShellDatabase db(tmp.Sub("db/Base.Q7B"));
  EXPECT_EQ(NameOf(RetainLatestReadableQ7LogFile(1, &db)), "<none>");  // empty Logs folder
  tmp.Write("db/Logs/Base_Verify_Log.xml", "<x/>");
  EXPECT_EQ(NameOf(RetainLatestReadableQ7LogFile(1, &db)), "Base_Verify_Log.xml");
  // The later hour wins, also when written with one digit; other kinds and bases are ignored.
  tmp.Write("db/Logs/Base_Verify_Log_2026-03-01 9-00-00.xml", "");
  tmp.Write("db/Logs/Base_Verify_Log_2026-03-01 08-59-59.xml", "");
  tmp.Write("db/Logs/Base_Verify_Log_garbage.xml", "");
  tmp.Write("db/Logs/Base_Compact_Log_2027-01-01 00-00-00.xml", "");
  tmp.Write("db/Logs/Other_Verify_Log_2028-01-01 00-00-00.xml", "");
  EXPECT_EQ(NameOf(RetainLatestReadableQ7LogFile(1, &db)), "Base_Verify_Log_2026-03-01 9-00-00.xml");
  EXPECT_EQ(NameOf(RetainLatestReadableQ7LogFile(2, &db)), "Base_Compact_Log_2027-01-01 00-00-00.xml");
  EXPECT_EQ(NameOf(RetainLatestReadableQ7LogFile(3, &db)), "<none>");
  EXPECT_EQ(NameOf(RetainLatestReadableQ7LogFile(1, nullptr)), "<none>");

  // Logs to write go in the Logs folder next to the structure, made when missing.
  tmp.Write("db2/Other.Q7B", "");
  vkit::VFilePath other(VString(tmp.Sub("db2/Other.Q7B").c_str()), vkit::FPS_POSIX);
  EXPECT_EQ(NameOf(RetainNextQ7LogFileForWrite(3, other, false)), "Other_Repair_Log.xml");
  EXPECT_TRUE(fs::is_directory(tmp.Sub("db2/Logs")));
  EXPECT_EQ(NameOf(RetainNextQ7LogFileForWrite(4, &db, false)), "DataConversion_Log.log");
}

TEST(Q7LogFiles, CacheKindsAndClientFolders) {
  const std::pair<int, int> kinds[] = {{20, 21}, {21, 21}, {22, 23}, {24, 25}, {25, 25}, {30, 31},
                                       {32, 33}, {40, 41}, {41, 41}, {26, -1}, {3, -1}};
  for (auto [kind, cache] : kinds) EXPECT_EQ(GetCacheFolderKind(kind), cache) << kind;

  TempDir tmp;
  ScopedEnv cacheHome("XDG_CACHE_HOME", tmp.Sub("cache"));
  struct Case {
    const char* database;
    const char* serverPath;
    const char* address;
    const char* folder;  // relative to the product's cache folder
  } const cases[] = {
      {"Base", "", "192.168.1.20:19813", "Base_192_168_1_20_19813"},
      {"Base", "server.example:8080", "", "server.example:8080"},
      {"Base", "../../../etc", "", ".._.._.._etc"},
      {"Base", "..", "", "_"},
      {"../..", "", "", ".._.._"},
      {"a/b", "", "1.2", "a_b_1_2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    vkit::VRefPtr<vkit::VFolder> folder =
        vkit::AdoptRef(CreateClientVFolder(VString(c.database), VString(c.serverPath), VString(c.address)));
    ASSERT_TRUE(folder);
    std::string path = PathOf(folder.Get());
    EXPECT_EQ(path, tmp.Sub("cache/Q7/") + c.folder + "/");
    EXPECT_EQ(fs::weakly_canonical(path).parent_path().parent_path(), fs::weakly_canonical(tmp.Sub("cache/Q7")));
  }
}

TEST(Q7LogFiles, BagsToXMLFilesAndBack) {
  TempDir tmp;
  vkit::VValueBag bag;
  bag.SetString(VString("name"), VString("a <b> & \"c\""));
  vkit::VFile file(VString(tmp.Sub("out.xml").c_str()), vkit::FPS_POSIX);
  ASSERT_TRUE(SaveBagToXMLFile(bag, VString("preferences"), VString("prefs.dtd"), &file));
  std::string text = tmp.Read("out.xml");
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE preferences SYSTEM \"prefs.dtd\"", 0), 0u);
  EXPECT_FALSE(SaveBagToXMLFile(bag, VString("preferences"), VString(), nullptr));
  EXPECT_FALSE(SaveBagToXSLTransformedFile(bag, VString("preferences"), VString(), &file, &file));

  vkit::VRefPtr<vkit::VValueBag> back =
      vkit::AdoptRef(CreateBagFromXML(VString("<preferences name=\"x &amp; y\"/>"), VString("preferences"), 0));
  ASSERT_TRUE(back);
  VString name;
  back->GetString(VString("name"), name);
  EXPECT_EQ(name.ToUTF8(), "x & y");
  {
    vkit::StErrorContextInstaller quiet(false, true);
    EXPECT_EQ(CreateBagFromXML(VString("<preferences"), VString("preferences"), 0), nullptr);
  }
}
