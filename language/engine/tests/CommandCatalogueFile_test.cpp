// The command catalogue file of the resources against the declarations: a line for every
// declared command, the private commands' lines exactly their declared prototypes, names
// that find their own command, and themes from the theme list.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "database/VQ7XLIFFLocalizationManager.h"
#include "language/engine/catalogue/CoreRuntimeCommands.h"
#include "language/engine/catalogue/VLegacyLanguage.h"
#include "platform/application/VProcessFolders.h"

namespace q7 {
namespace {

constexpr sLONG kThemeCount = 59;

class CommandCatalogueFile : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::ifstream file(Q7_RESOURCES_DIR "/gram.q7syntax", std::ios::binary);
    ASSERT_TRUE(file);
    for (std::string line; std::getline(file, line);) sLines.push_back(line);

    auto folder = vkit::AdoptRef(vkit::VProcessFolders::GetForCurrentProcess().RetainFolder(vkit::kFolderResources));
    ASSERT_TRUE(folder);
    auto localization = vkit::AdoptRef(VQ7XLIFFLocalizationManager::Create(vkit::DC_ENGLISH_US, *folder));
    ASSERT_TRUE(localization);
    VQ7LocalizationManager::SetApplicationManager(localization.Get());
    sLanguage = new VLegacyLanguage;
    const bool built = sLanguage->Init(localization.Get(), true);
    VQ7LocalizationManager::SetApplicationManager(nullptr);
    ASSERT_TRUE(built);
  }
  static void TearDownTestSuite() {
    delete sLanguage;
    sLanguage = nullptr;
    sLines.clear();
  }

  static std::vector<std::string> sLines;  // the file's lines as written
  static VLegacyLanguage* sLanguage;       // a catalogue built from the program's resources
};

std::vector<std::string> CommandCatalogueFile::sLines;
VLegacyLanguage* CommandCatalogueFile::sLanguage = nullptr;

TEST_F(CommandCatalogueFile, IsPlainUTF8TextWithoutCarriageReturns) {
  ASSERT_FALSE(sLines.empty());
  for (size_t i = 0; i < sLines.size(); ++i) {
    const std::string& line = sLines[i];
    EXPECT_EQ(line.find('\r'), std::string::npos) << "line " << i + 1;
    EXPECT_EQ(vkit::VString(line).ToUTF8(), line) << "line " << i + 1;  // survives a UTF-8 round trip
  }
}

TEST_F(CommandCatalogueFile, EveryOrdinaryCommandHasANamedLineWithAListedTheme) {
  for (const CommandDeclaration& row : GetCoreRuntimeCommands()) {
    for (sLONG n = row.fFirst; n <= row.fLast; ++n) {
      ASSERT_LE(size_t(n), sLines.size()) << "no line for command " << n;
      const VQ7LanguageCommand* command = sLanguage->GetCommand(n);
      ASSERT_NE(command, nullptr) << n;
      EXPECT_FALSE(command->IsPrivate()) << n;
      EXPECT_FALSE(command->GetName().IsEmpty()) << "command " << n << ": " << sLines[size_t(n) - 1];
      const uint64_t theme = command->GetThemeID();
      EXPECT_TRUE(theme >= 1 && theme <= uint64_t(kThemeCount)) << "command " << n << " theme " << theme;
    }
  }
  vkit::VString name;
  sLanguage->GetThemaNameByID(kThemeCount, name);
  EXPECT_FALSE(name.IsEmpty());
}

TEST_F(CommandCatalogueFile, PrivateCommandLinesAreTheirPrototypesAsDeclared) {
  for (const PrivateCommandDeclaration& row : GetCoreRuntimePrivateCommands()) {
    ASSERT_LE(size_t(row.fNumber), sLines.size()) << "no line for private command " << row.fNumber;
    EXPECT_EQ(sLines[size_t(row.fNumber) - 1], row.fPrototype) << row.fNumber;
    const VQ7LanguageCommand* command = sLanguage->GetCommand(row.fNumber);
    ASSERT_NE(command, nullptr) << row.fNumber;
    EXPECT_TRUE(command->IsPrivate()) << row.fNumber;
  }
  vkit::VString name;
  sLanguage->GetCommandName(1486, name);
  EXPECT_EQ(name, vkit::VString("_Q7 Generate JSON Menu"));  // without the blanks before ":"
}

TEST_F(CommandCatalogueFile, EveryNameFindsItsOwnCommand) {
  sLONG named = 0;
  for (sLONG n = 1; n <= sLanguage->GetCommandCount(); ++n) {
    vkit::VString name;
    sLanguage->GetCommandName(n, name);
    if (name.IsEmpty()) continue;
    ++named;
    // "@" makes a lookup a pattern: such names could not be found by name.
    ASSERT_EQ(name.FindUniChar(u'@'), 0) << n;
    EXPECT_EQ(sLanguage->FindCommandByName(name), n) << "'" << name.ToUTF8() << "' is not only command " << n;
  }
  EXPECT_GE(named, 1270 + 63);
}

}  // namespace
}  // namespace q7
