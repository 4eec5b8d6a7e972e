// The method-text import: an export xmllint accepts, which a structure made from the same
// definition reads back to the same paths and texts; files that stop it, writing nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "database/VQ7StructureDatabase.h"
#include "database/tests/ResourceTestSupport.h"
#include "language/code/naming/MethodPathListing.h"
#include "language/code/naming/MethodTextForm.h"
#include "language/engine/catalogue/VLegacyLanguage.h"
#include "tools/codeimport/CodeImport.h"
#include "tools/methodrun/CodeStore.h"
#include "tools/methodrun/MethodCatalogue.h"

namespace q7::codeimport {
namespace {

namespace fs = std::filesystem;
using vkit::VString;

const std::string kData = Q7_TEST_DATA_DIR;

class CodeImport : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(methodrun::LoadCatalogue(Q7_RESOURCES_DIR)); }
  std::string Text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    std::replace(text.begin(), text.end(), '\n', '\r');
    return text;
  }
  test::TempFolder fFolder;
};

TEST_F(CodeImport, ExportReadsBackToTheSameTexts) {
  const std::string build = fFolder / "build";
  std::string error;
  ASSERT_TRUE(ImportMethodTexts(kData + "/structure.xml", kData + "/methods", build, error)) << error;
  int status = -1;
  test::RunCommand("xmllint --noout '" + build + "/AllResources.xml'", &status);
  EXPECT_EQ(0, status);

  // A structure made from the same definition, with the export imported.
  DefinedStructure structure;
  ASSERT_TRUE(structure.Create(kData + "/structure.xml", error)) << error;
  methodrun::CodeStore* store = structure.GetStore();
  ASSERT_TRUE(store->Import(build + "/AllResources.xml"));
  VMethodPathSearchContext listing(store->GetDatabase(), kAllMethodPathKinds);
  std::vector<VString> paths;
  EXPECT_EQ(0, GetAllMethodsPaths(listing, paths).fError);
  std::vector<std::string> listed;
  for (const VString& p : paths) listed.push_back(p.ToUTF8());
  EXPECT_EQ((std::vector<std::string>{"Fact", "[databaseMethod]/onStartup", "[trigger]/Orders"}), listed);
  const MethodTextLanguage language{VLegacyLanguage::Get(), VString("en")};
  for (const std::string& path : listed) {
    SCOPED_TRACE(path);
    VCodeDescriptorSearchContext context(store->GetDatabase(), kAllMethodPathKinds, true, true);
    vkit::VRefPtr<VCodeDescriptor> code =
        vkit::AdoptRef(RetainCodeDescriptor(VMethodPath(VString(path.c_str())), context, nullptr));
    ASSERT_TRUE(code);
    VString text;
    ASSERT_EQ(0, GetCode(*code, 0, language, text));
    EXPECT_EQ(Text(kData + "/methods/" + path + ".q7m"), text.ToUTF8());
  }
}

TEST_F(CodeImport, FilesThatStopTheImport) {
  const struct {
    const char* file;
    const char* text;
    const char* message;
  } cases[] = {
      {"[projectForm]/Input/{formMethod}.q7m", "$a:=1\n", "[projectForm]/Input/{formMethod}.q7m: its path names no"},
      {"[trigger]/A/B.q7m", "$a:=1\n", "[trigger]/A/B.q7m: its path names no"},
      {"[databaseMethod]/onNothing.q7m", "$a:=1\n", "[databaseMethod]/onNothing.q7m: cannot store it (error -9768)"},
      {"[trigger]/Nowhere.q7m", "$a:=1\n", "[trigger]/Nowhere.q7m: cannot store it (error -9768)"},
      {"Broken.q7m", "$a:=1\n$b:=[Nowhere]Field\n", "Broken.q7m: line 2: cannot read it"},
      {"Latin.q7m", "$a:=\"\xe9\"\n", "Latin.q7m: not a UTF-8 text"},
  };
  std::string error;
  EXPECT_FALSE(ImportMethodTexts(kData + "/missing.xml", kData + "/methods", fFolder / "build", error));
  EXPECT_EQ(0u, error.find(kData + "/missing.xml: no structure")) << error;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string methods = fFolder / "methods", build = fFolder / "build";
    fs::remove_all(methods);
    fs::copy(kData + "/methods", methods, fs::copy_options::recursive);
    fs::create_directories(fs::path(methods + "/" + c.file).parent_path());
    std::ofstream(methods + "/" + c.file, std::ios::binary) << c.text;
    std::string error;
    EXPECT_FALSE(ImportMethodTexts(kData + "/structure.xml", methods, build, error));
    EXPECT_EQ(0u, error.find(c.message)) << error;
    EXPECT_FALSE(fs::exists(build));  // nothing written
  }
}

}  // namespace
}  // namespace q7::codeimport
