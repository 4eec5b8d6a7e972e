// The program's catalogue built from the program's own resources: the theme names and
// keywords of the localization, the syntax file of the resources folder, and the text of
// the error that commands without a handler raise.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "database/VQ7XLIFFLocalizationManager.h"
#include "language/code/parser/CParser.h"
#include "language/engine/catalogue/VLegacyLanguage.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/errors/LanguageErrors.h"
#include "platform/application/VProcessFolders.h"

namespace q7 {
namespace {

class CatalogueResources : public ::testing::Test {
 protected:
  void SetUp() override {
    auto folder = vkit::AdoptRef(vkit::VProcessFolders::GetForCurrentProcess().RetainFolder(vkit::kFolderResources));
    ASSERT_TRUE(folder);
    fLocalization = vkit::AdoptRef(VQ7XLIFFLocalizationManager::Create(vkit::DC_ENGLISH_US, *folder));
    ASSERT_TRUE(fLocalization);
    VQ7LocalizationManager::SetApplicationManager(fLocalization.Get());
  }
  void TearDown() override { VQ7LocalizationManager::SetApplicationManager(nullptr); }

  vkit::VRefPtr<VQ7XLIFFLocalizationManager> fLocalization;
};

TEST_F(CatalogueResources, InitTakesThemesKeywordsAndDeclarationsFromTheResources) {
  VLegacyLanguage language;
  ASSERT_TRUE(language.Init(fLocalization.Get(), true));
  vkit::VString text;
  language.GetThemaNameByID(1, text);
  EXPECT_EQ(text, vkit::VString("Arithmetic"));
  language.GetThemaNameByID(59, text);
  EXPECT_EQ(text, vkit::VString("Internal"));
  language.GetThemaNameByID(60, text);  // the entry added for commands without theme
  EXPECT_EQ(text, vkit::VString("!! COMMANDS WITH NO THEME !!"));
  language.GetKeyword(18, text);
  EXPECT_EQ(text, vkit::VString("End if"));
  EXPECT_GE(language.GetCommandCount(), 1524);  // at least up to the last private command
  const VQ7LanguageCommand* get = language.GetCommand(1496);
  ASSERT_NE(get, nullptr);
  EXPECT_NE(get->GetHandler(), nullptr);
  EXPECT_EQ(language.FindCommandByName("_Q7_OB_GET"), 1496);
}

TEST_F(CatalogueResources, PrototypeHelpAndDescriptionComeFromTheResources) {
  VLegacyLanguage language;
  ASSERT_TRUE(language.Init(fLocalization.Get(), true));
  struct Case {
    sLONG fCommand;
    const char* fPrototype;
  } cases[] = {
      {12, "Substring(source; firstChar{; numChars}) : Text"},
      {41, "ALERT(message{; okButtonTitle})"},
      {33, "Current date{(*)} : Date"},
      {1217, "JSON Stringify(value{; *}) : Text"},
      {267, "CLOSE DOCUMENT(docRef)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fCommand);
    vkit::VString text;
    language.GetCommandPrototypeHelp(c.fCommand, text);
    EXPECT_EQ(text, vkit::VString(c.fPrototype));
    CParser::GetCommandDescription(c.fCommand, text);
    EXPECT_FALSE(text.IsEmpty());
  }
  // A command without help gives nothing.
  vkit::VString text("x");
  language.GetCommandPrototypeHelp(5, text);
  EXPECT_TRUE(text.IsEmpty());
  text = "x";
  CParser::GetCommandDescription(5, text);
  EXPECT_TRUE(text.IsEmpty());
}

// Every help text of the resources names its command as the catalogue does and comes with
// a description.
TEST_F(CatalogueResources, EveryHelpTextNamesItsCommand) {
  VLegacyLanguage language;
  ASSERT_TRUE(language.Init(fLocalization.Get(), true));
  std::ifstream file(std::string(Q7_RESOURCES_DIR) + "/en.lproj/Q7CommandHelp.xlf");
  ASSERT_TRUE(file);
  std::stringstream xml;
  xml << file.rdbuf();
  const std::string text = xml.str();
  const std::regex help(R"re(resname="cmd(\d+)"><source>([^<]*)</source>)re");
  int count = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), help), end; it != end; ++it, ++count) {
    const sLONG command = std::stoi((*it)[1]);
    vkit::VString name, description;
    language.GetCommandName(command, name);
    EXPECT_FALSE(name.IsEmpty()) << command;
    EXPECT_EQ((*it)[2].str().rfind(name.ToUTF8(), 0), 0u) << command << ": " << (*it)[2];
    CParser::GetCommandDescription(command, description);
    EXPECT_FALSE(description.IsEmpty()) << command;
  }
  EXPECT_GE(count, 50);
}

// A localization whose help texts name their commands otherwise.
class HelpTexts : public VQ7LocalizationManager {
 public:
  bool LocalizeStrSharpCode(sLONG, sLONG, vkit::VString&) const override { return false; }
  bool LocalizeStringWithKey(const vkit::VString& key, vkit::VString& out) const override {
    auto found = fTexts.find(key.ToUTF8());
    if (found == fTexts.end()) return false;
    out = vkit::VString(found->second.c_str());
    return true;
  }
  std::map<std::string, std::string> fTexts;
};

TEST_F(CatalogueResources, EnglishHelpTakesTheCataloguesNameBeforeTheParameters) {
  VLegacyLanguage language;
  ASSERT_TRUE(language.Init(fLocalization.Get(), true));
  auto help = vkit::AdoptRef(new HelpTexts);
  help->fTexts = {{"cmd12", "Sous chaine(source; debut)"},
                  {"cmd33", "Date du jour{(*)} : Date"},
                  {"cmd16", "Longueur"},
                  {"cmd13", "Majusc(a{; *})"}};
  VQ7LocalizationManager::SetApplicationManager(help.Get());
  struct Case {
    sLONG fCommand;
    const char* fHelp;
  } cases[] = {{12, "Substring(source; debut)"},
               {33, "Current date{(*)} : Date"},
               {16, "Length"},
               {13, "Uppercase(a{; *})"}};
  for (const auto& c : cases) {
    vkit::VString text;
    language.GetCommandPrototypeHelp(c.fCommand, text);
    EXPECT_EQ(text, vkit::VString(c.fHelp)) << c.fCommand;
  }
  VQ7LocalizationManager::SetApplicationManager(fLocalization.Get());
}

TEST_F(CatalogueResources, InitFailsWithoutThemeNamesOrKeywords) {
  VLegacyLanguage language;
  EXPECT_FALSE(language.Init(nullptr, true));  // no keywords
  VQ7LocalizationManager::SetApplicationManager(nullptr);
  EXPECT_FALSE(language.Init(fLocalization.Get(), true));  // no theme names
}

TEST_F(CatalogueResources, CommandsWithoutHandlerSayTheyAreNotAvailable) {
  vkit::VString text;
  VSyntaxErrorQ7(kErrQ7_UnknownCommand, 0).GetErrorDescription(text);
  EXPECT_EQ(text, vkit::VString("This command is not available in this version."));
  VErrorQ7_generic(kErrQ7_UnknownCommand).GetErrorDescription(text);
  EXPECT_EQ(text, vkit::VString("This command is not available in this version."));
}

}  // namespace
}  // namespace q7
