// Export of a structure's resources to a folder and import into a new structure.
#include "database/CPseudoResManager.h"
#include "database/resources/CPseudoResDBQ7.h"
#include "database/resources/ResourceExportIndex.h"
#include "database/tests/ResourceTestSupport.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7Manager.h"

namespace q7::test {

using namespace vkit;
namespace fs = std::filesystem;

namespace {

constexpr OsType kList = FourCC("List");
constexpr OsType kPunct = FourCC("FO.1");

std::unique_ptr<CPseudoResDBQ7> NewStructure(CPseudoResManager& manager, const std::string& path) {
  VRefPtr<CDBQ7Manager> engine = AdoptRef(CDBQ7Manager::RetainManager());
  VRefPtr<CDBQ7Base> base = AdoptRef(engine->CreateBase(path, 0));
  EXPECT_TRUE(base);
  if (base) base->Close();
  return manager.OpenDBQ7(path, nullptr, false);
}

TEST(ResourceExport, TypeFolderNames) {
  EXPECT_EQ("List_0x7473694c", ResourceTypeFolderName(kList));
  EXPECT_EQ("0x312e4f46", ResourceTypeFolderName(kPunct));
  EXPECT_EQ("0x00000000", ResourceTypeFolderName(0));
  for (const char* name : {"List_0x7473694c", "0x7473694c"}) {
    uLONG type = 0;
    EXPECT_TRUE(ParseResourceTypeFolderName(name, type)) << name;
    EXPECT_EQ(kList, type);
  }
  uLONG type = 0;
  for (const char* bad : {"", "List", "0x123", "0xzzzzzzzz", "List_0x7473694", "../0x7473694c"})
    EXPECT_FALSE(ParseResourceTypeFolderName(bad, type)) << bad;
}

TEST(ResourceExport, ExportsImportsAndExportsTheSameFolder) {
  TempFolder folder;
  CPseudoResManager manager;
  auto source = NewStructure(manager, folder / "source.Q7B");
  ASSERT_TRUE(source);
  for (sLONG id = 1; id <= 1001; ++id) {
    std::string data = "list " + std::to_string(id);
    ASSERT_EQ(kRes_OK, source->AddResource(kList, id, data.data(), data.size(), nullptr, nullptr));
  }
  VResourceInfo quoted(VString("say \"hi\" & <bye> 'now'"), VTime::Now());
  ASSERT_EQ(kRes_OK, source->AddResource(kPunct, 7, "\x00\x01\xff", 3, &quoted, nullptr));
  VResourceInfo plain(VString("Élan"), VTime::Now());
  ASSERT_EQ(kRes_OK, source->AddResource(FourCC("TEST"), -3, "", 0, &plain, nullptr));

  std::string first = folder / "export1";
  ASSERT_TRUE(source->Export(first));
  std::string index = ReadFileBytes(first + "/AllResources.xml");
  EXPECT_EQ(0u, index.find("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\r\n<database>\r\n"));
  size_t lines = 0;
  for (size_t i = 0; i < index.size(); ++i)
    if (index[i] == '\n') {
      ++lines;
      EXPECT_EQ('\r', index[i - 1]) << "line " << lines;
    }
  EXPECT_EQ(1001u + 3 + 3, lines);  // resources with the markers row, the header and the end
  EXPECT_NE(std::string::npos, index.find("name=\"say &quot;hi&quot; &amp; &lt;bye&gt; 'now'\""));
  EXPECT_TRUE(fs::exists(first + "/List_0x7473694c/Group0/999.blob"));
  EXPECT_TRUE(fs::exists(first + "/List_0x7473694c/Group1/1000.blob"));
  EXPECT_TRUE(fs::exists(first + "/List_0x7473694c/Group1/1001.blob"));
  EXPECT_EQ(std::string("\x00\x01\xff", 3), ReadFileBytes(first + "/0x312e4f46/7.blob"));
  EXPECT_TRUE(fs::exists(first + "/TEST_0x54534554/-3.blob"));
  if (HaveTool("xmllint")) {
    int status = 1;
    RunCommand("xmllint --noout '" + first + "/AllResources.xml' 2>&1", &status);
    EXPECT_EQ(0, status);
  }

  auto copy = NewStructure(manager, folder / "copy.Q7B");
  ASSERT_TRUE(copy);
  ASSERT_TRUE(copy->Import(first + "/AllResources.xml"));
  VString name;
  EXPECT_EQ(kRes_OK, copy->GetResName(kPunct, 7, name));
  EXPECT_EQ(quoted.GetName(), name);
  EXPECT_EQ(kRes_OK, copy->GetResName(kList, 5, name));
  EXPECT_TRUE(name.IsNull());
  std::vector<uint8_t> data;
  EXPECT_EQ(kRes_OK, copy->GetResBytes(kList, 1001, data));
  EXPECT_EQ("list 1001", std::string(data.begin(), data.end()));

  std::string second = folder / "export2";
  ASSERT_TRUE(copy->Export(second));
  if (HaveTool("diff")) {
    int status = 1;
    std::string out = RunCommand("diff -r '" + first + "' '" + second + "' 2>&1", &status);
    EXPECT_EQ(0, status) << out.substr(0, 2000);
  }
  // An earlier export is replaced; a folder holding anything else is refused untouched.
  EXPECT_TRUE(copy->Export(second));
  std::string foreign = folder / "mine";
  fs::create_directories(foreign + "/List_0x7473694c");
  { std::ofstream(foreign + "/notes.txt") << "keep me"; }
  EXPECT_FALSE(copy->Export(foreign));
  EXPECT_EQ("keep me", ReadFileBytes(foreign + "/notes.txt"));
  { std::ofstream(second + "/List_0x7473694c/Group0/readme.txt") << "keep"; }
  EXPECT_FALSE(copy->Export(second));
  EXPECT_TRUE(fs::exists(second + "/List_0x7473694c/Group0/readme.txt"));
}

TEST(ResourceExport, IndexLinesWithoutOptionsOrUnreadableTypes) {
  std::string index =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\r\n<database>\r\n"
      "<ressource type=\"0x54534554\" id=\"4\" little_endian=\"true\" stamp=\"9\" />\r\n"
      "<ressource type=\"nonsense\" id=\"5\" little_endian=\"true\" stamp=\"9\" />\r\n"
      "<ressource type=\"0x54534554\" id=\"x\" little_endian=\"true\" stamp=\"9\" />\r\n"
      "</database>\r\n";
  std::vector<ResourceIndexEntry> entries;
  sLONG skipped = 0;
  EXPECT_EQ(VE_OK, ReadResourceExportIndex(index, [&](const ResourceIndexEntry& e) { entries.push_back(e); }, &skipped));
  ASSERT_EQ(1u, entries.size());
  EXPECT_EQ(FourCC("TEST"), entries[0].fType);
  EXPECT_EQ(0, entries[0].fOptions);
  EXPECT_TRUE(entries[0].fName.IsNull());
  EXPECT_EQ(9u, entries[0].fStamp);
  EXPECT_EQ(2, skipped);
}

}  // namespace

}  // namespace q7::test
