// The language's error string lists (resources/en.lproj/Q7Language.xlf) give the errors
// their text once a localization manager reads them.
#include <gtest/gtest.h>

#include <string>

#include "database/VQ7XLIFFLocalizationManager.h"
#include "language/engine/errors/LanguageErrors.h"
#include "platform/bedrock/files/VFolder.h"
#include "platform/bedrock/text/VIntlMgr.h"

namespace q7::test {
namespace {

class ErrorStrings : public ::testing::Test {
 protected:
  void SetUp() override {
    vkit::VFolder resources{vkit::VFilePath(vkit::VString(Q7_RESOURCES_DIR "/"))};
    fManager = vkit::AdoptRef(VQ7XLIFFLocalizationManager::Create(vkit::DC_ENGLISH_US, resources));
    ASSERT_TRUE(fManager);
    VQ7LocalizationManager::SetApplicationManager(fManager.Get());
  }
  void TearDown() override { VQ7LocalizationManager::SetApplicationManager(nullptr); }

  static std::string Text(vkit::VErrorBase* error) {
    vkit::VString text;
    error->GetErrorDescription(text);
    error->Release();
    return text.ToUTF8();
  }

  vkit::VRefPtr<VQ7XLIFFLocalizationManager> fManager;
};

TEST_F(ErrorStrings, SyntaxAndRuntimeErrorsHaveTheirText) {
  EXPECT_EQ(Text(new VSyntaxErrorQ7(52, 0)), "An array was expected.");
  EXPECT_EQ(Text(new VSyntaxErrorQ7(74, 0)), "The arrays have different sizes.");
  EXPECT_EQ(Text(new VErrorQ7_generic(33)), "This command is not available in this version.");
  EXPECT_EQ(Text(new VErrorQ7_generic(-108)), "There is not enough memory to complete the operation.");
  vkit::VString message;
  VErrorLocalizer localizer;
  ASSERT_TRUE(localizer.LocalizeErrorMessage(MakeErrorQ7(-10508), message));
  EXPECT_EQ(message.ToUTF8(), "The method was not found.");
  ASSERT_TRUE(localizer.LocalizeErrorMessage(MakeErrorQ7(-10512), message));
  EXPECT_EQ(message.ToUTF8(), "The character set is not known.");
}

}  // namespace
}  // namespace q7::test
