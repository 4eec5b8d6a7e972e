// The program's own "smart constants.xml" against its constants resource: every theme and
// constant it names exists, and the lists it gives are the constants' names.
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "language/engine/catalogue/VSmartConstants.h"
#include "language/values/constants/VQ7ConstantsManager.h"
#include "language/values/tests/ConstantsTestSupport.h"

namespace q7 {
namespace {

const std::string kResources = Q7_RESOURCES_DIR;

class SmartConstantsResource : public test::ConstantsFixture {
 protected:
  SmartConstantsResource() : ConstantsFixture(kResources + "/en.lproj/Q7Constants.xlf") {}
};

TEST_F(SmartConstantsResource, EveryThemeAndConstantNamedExists) {
  std::ifstream file(kResources + "/smart constants.xml");
  ASSERT_TRUE(file);
  std::stringstream text;
  text << file.rdbuf();
  const std::string xml = text.str();
  auto* constants = VQ7ConstantsManager::Get();
  int themes = 0, items = 0;
  // A param's theme: the whole group must exist and hold constants.
  const std::regex param(R"re(<param[^>]*\btheme="(\d+)")re");
  for (std::sregex_iterator it(xml.begin(), xml.end(), param), end; it != end; ++it, ++themes) {
    const sWORD group = sWORD(std::stoi((*it)[1]));
    vkit::VString name;
    EXPECT_TRUE(constants->GetName(group, 1, name)) << "theme " << group;
  }
  const std::regex item(R"re(<item\s+theme="(\d+)"\s+constant="(\d+)")re");
  for (std::sregex_iterator it(xml.begin(), xml.end(), item), end; it != end; ++it, ++items) {
    vkit::VString name;
    EXPECT_TRUE(constants->GetName(sWORD(std::stoi((*it)[1])), sWORD(std::stoi((*it)[2])), name))
        << "constant " << (*it)[1] << "," << (*it)[2];
  }
  EXPECT_GT(themes, 0);
  EXPECT_GT(items, 0);
}

TEST_F(SmartConstantsResource, ListsAreTheConstantsNames) {
  std::unique_ptr<VSmartConstants> index(
      VSmartConstants::CreateFromFile(vkit::VString(kResources + "/smart constants.xml")));
  ASSERT_TRUE(index);
  struct Case {
    sLONG fCommand, fPosition;
    const char* fList;
  } cases[] = {
      {548, 3, "Macintosh byte ordering|Native byte ordering|PC byte ordering|"},
      {552, 3, "Extended real format|Macintosh double real format|Native real format|"},
      {264, 3, "Get pathname|Read and write|Read mode|Write mode|"},
      {1237, 5, "Document unchanged|Document with CR|Document with CRLF|Document with LF|"},
      {1218, 2, "Is Boolean|Is collection|Is date|Is longint|Is object|Is real|Is text|"},
      {396, 1, "Into current selection|Into named selection|Into set|Into variable|"},
      {482, 3, "Position from current|Position from end|Position from start|"},
  };
  for (const auto& c : cases) {
    vkit::VString list;
    index->GetConstants(c.fCommand, c.fPosition, 0, 0, list);
    EXPECT_EQ(list, vkit::VString(c.fList)) << c.fCommand;
  }
  // The values of an XML option follow the option chosen before them.
  vkit::VString list;
  index->GetConstants(1090, 3, 34, 4, list);
  EXPECT_EQ(list, vkit::VString("XML no indentation|XML with indentation|"));
  index->GetConstants(1090, 3, 34, 7, list);
  EXPECT_EQ(list, vkit::VString("XML disabled|XML enabled|"));
}

}  // namespace
}  // namespace q7
