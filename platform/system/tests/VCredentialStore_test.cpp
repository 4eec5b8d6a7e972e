#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "TempFolder.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/system/SystemErrors.h"
#include "platform/system/VCredentialStore.h"

using namespace vkit;
namespace fs = std::filesystem;

namespace {

mode_t ModeOf(const fs::path& p) {
  struct stat st{};
  EXPECT_EQ(stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 0777;
}

}  // namespace

TEST(VCredentialStore, StoresPrivatelyAndSurvivesAReopen) {
  StErrorContextInstaller ctx(false);
  TempFolder tmp;
  fs::path folder = tmp.fPath / "share" / "Q7";
  VString secret;
  // Awkward texts: separators, line ends, backslashes, non-ASCII.
  const VString service("/Users/me/Publish.mdp"), account("user\tname"), password("p\\a\ns\"s w\u00f6rd");
  {
    VCredentialStore store(VString(folder.string()));
    EXPECT_FALSE(store.FindSecret(service, account, secret));  // nothing yet, no file: no error
    ASSERT_EQ(store.StoreSecret(service, account, password), VE_OK);
    ASSERT_EQ(store.StoreSecret(VString("other"), VString("a"), VString("1")), VE_OK);
    ASSERT_EQ(store.StoreSecret(VString("other"), VString("a"), VString("2")), VE_OK);  // replaces
  }
  EXPECT_EQ(ModeOf(folder), 0700u);
  EXPECT_EQ(ModeOf(folder / "credentials"), 0600u);
  for (auto& e : fs::directory_iterator(folder))  // no temporary file left behind
    EXPECT_TRUE(e.path().filename() == "credentials" || e.path().filename() == "credentials.lock") << e.path();

  VCredentialStore reopened(VString(folder.string()));
  ASSERT_TRUE(reopened.FindSecret(service, account, secret));
  EXPECT_EQ(secret, password);
  ASSERT_TRUE(reopened.FindSecret(VString("other"), VString("a"), secret));
  EXPECT_EQ(secret, VString("2"));
  EXPECT_FALSE(reopened.FindSecret(service, VString("user"), secret));

  EXPECT_EQ(reopened.RemoveSecret(service, account), VE_OK);
  EXPECT_EQ(reopened.RemoveSecret(service, account), VE_OK);
  EXPECT_FALSE(reopened.FindSecret(service, account, secret));
  EXPECT_TRUE(reopened.FindSecret(VString("other"), VString("a"), secret));

  // A store opened to others by hand is closed again; a damaged one is refused, not rewritten.
  fs::permissions(folder / "credentials", fs::perms(0644));
  EXPECT_TRUE(reopened.FindSecret(VString("other"), VString("a"), secret));
  EXPECT_EQ(ModeOf(folder / "credentials"), 0600u);
  std::ofstream(folder / "credentials", std::ios::app) << "broken line\n";
  EXPECT_FALSE(reopened.FindSecret(VString("other"), VString("a"), secret));
  EXPECT_EQ(reopened.StoreSecret(VString("x"), VString("y"), VString("z")), VE_CREDENTIAL_STORE_BAD_DATA);
  EXPECT_TRUE(ctx.GetContext()->Find(VE_CREDENTIAL_STORE_BAD_DATA));
}

TEST(VCredentialStore, DefaultFolderFollowsXDG) {
  const char* saved = getenv("XDG_DATA_HOME");
  std::string savedValue = saved ? saved : "";
  setenv("XDG_DATA_HOME", "/data/home", 1);
  EXPECT_EQ(VCredentialStore::GetDefaultFolder(), VString("/data/home/Q7"));
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_TRUE(VCredentialStore::GetDefaultFolder().EndsWithRaw(VString("/.local/share/Q7")));
  if (saved) setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
}
