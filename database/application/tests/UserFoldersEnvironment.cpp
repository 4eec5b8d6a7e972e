// Every open of these tests keeps its user preferences in a folder of its own, never in the
// user's: the per-user folders point into a temporary folder for the test program's run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class UserFoldersEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "q7-user-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    fFolder = pattern;
    ::setenv("XDG_CONFIG_HOME", fFolder.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(fFolder, ignored);
  }

 private:
  std::string fFolder;
};

[[maybe_unused]] ::testing::Environment* const sEnvironment =
    ::testing::AddGlobalTestEnvironment(new UserFoldersEnvironment);

}  // namespace
