// Start-up parameters through shortcut files: what is written, what is read back, the
// restart clone, and that no password or digest ever reaches a file.
#include <gtest/gtest.h>

#include "database/startup/VDatabaseStartupParameters.h"
#include "database/tests/ResourceTestSupport.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/values/VValueBag.h"
#include "platform/markup/VBagXML.h"

namespace q7::test {

using namespace vkit;

namespace {

VFilePath Path(const std::string& posix) { return VFilePath(VString(posix.c_str()), FPS_POSIX); }

VRefPtr<VDatabaseStartupParameters> RoundTrip(const VDatabaseStartupParameters& parameters, const TempFolder& folder,
                                              const std::string& name) {
  const std::string file = folder / name;
  EXPECT_EQ(VE_OK, parameters.SaveToFile(Path(file)));
  int status = 0;
  RunCommand("xmllint --noout '" + file + "' 2>&1", &status);
  EXPECT_EQ(0, status) << "xmllint refused " << file;
  return AdoptRef(VDatabaseStartupParameters::CreateFromFile(Path(file)));
}

void WriteText(const std::string& path, const std::string& text) {
  FILE* f = fopen(path.c_str(), "w");
  fputs(text.c_str(), f);
  fclose(f);
}

}  // namespace

TEST(StartupParameters, LocalAndRemoteRoundTripWithoutSecrets) {
  TempFolder folder;
  VDatabaseStartupParameters local;
  local.fStructureFile = Path(folder / "My base/app é.Q7B");
  local.fDataFile = Path(folder / "My base/data.Q7D");
  local.fDataOpeningMode = 4;
  local.fOpenTools = true;
  local.fReopenDesignWindows = false;
  local.fDataConversionMode = 2;
  local.SetLoginUser(VString("Ann"), VString("s3cret-pass"), VString("ZGlnZXN0LWRpZ2VzdA=="));
  local.GetExtraBag()->SetString(VString("which_operation"), VString("SwapDataFiles"));
  auto back = RoundTrip(local, folder, "local.q7link");
  ASSERT_TRUE(back);
  EXPECT_FALSE(back->IsRemote());
  EXPECT_EQ(local.fStructureFile.GetPath(), back->fStructureFile.GetPath());
  EXPECT_EQ(local.fDataFile.GetPath(), back->fDataFile.GetPath());
  EXPECT_EQ(4, back->fDataOpeningMode);
  EXPECT_TRUE(back->fOpenTools);
  EXPECT_FALSE(back->fReopenDesignWindows);
  EXPECT_EQ(2, back->fDataConversionMode);
  VString user, password, digest;
  back->GetLoginUser(user, password, digest);
  EXPECT_EQ(VString("Ann"), user);
  EXPECT_TRUE(password.IsEmpty());
  EXPECT_TRUE(digest.IsEmpty());
  EXPECT_TRUE(back->GetExtraBag()->IsEmpty());  // never stored

  VDatabaseStartupParameters remote;
  remote.SetServerToConnect(VString("Shop"), VString("10.0.0.7:19813"), {1, 2, 3});
  remote.fCacheFolderName = VString("shop-cache");
  remote.fOpenLoginDialog = true;
  remote.fClearCacheFolder = true;
  remote.fStructureFile = Path(folder / "ignored.Q7B");  // both groups written, one read
  remote.SetLoginUser(VString("Bob"), VString("s3cret-pass"), VString("ZGlnZXN0LWRpZ2VzdA=="));
  auto server = RoundTrip(remote, folder, "remote.q7link");
  ASSERT_TRUE(server);
  EXPECT_TRUE(server->IsRemote());
  VString name;
  server->GetServerName(name);
  EXPECT_EQ(VString("Shop"), name);
  EXPECT_EQ(VString("10.0.0.7:19813"), server->GetServerPath());
  EXPECT_EQ(VString("shop-cache"), server->fCacheFolderName);
  EXPECT_TRUE(server->fOpenLoginDialog);
  EXPECT_FALSE(server->fStructureFile.IsValid());
  EXPECT_EQ(1, server->fDataOpeningMode);
  EXPECT_TRUE(server->fReopenDesignWindows);

  // The restart clone keeps the server and the login, drops the one-shot options.
  VRefPtr<VDatabaseStartupParameters> restart = AdoptRef(remote.CloneForRestart());
  ASSERT_TRUE(restart);
  EXPECT_EQ(std::vector<uint8_t>({1, 2, 3}), restart->GetServerAddress());
  EXPECT_FALSE(restart->fOpenLoginDialog);
  EXPECT_FALSE(restart->fClearCacheFolder);
  restart->GetLoginUser(user, password, digest);
  EXPECT_EQ(VString("s3cret-pass"), password);  // in memory only
  auto restartBack = RoundTrip(*restart, folder, "restart.q7link");
  EXPECT_TRUE(restartBack->IsRemote());
  VRefPtr<VDatabaseStartupParameters> localRestart = AdoptRef(local.CloneForRestart());
  ASSERT_TRUE(localRestart);
  EXPECT_EQ(1, localRestart->fDataOpeningMode);
  EXPECT_FALSE(localRestart->fOpenTools);
  localRestart->fOpenTools = true;
  auto localRestartBack = RoundTrip(*localRestart, folder, "restart-local.q7link");
  EXPECT_TRUE(localRestartBack->fOpenTools);
  EXPECT_EQ(local.fDataFile.GetPath(), localRestartBack->fDataFile.GetPath());
  EXPECT_FALSE(VRefPtr<VDatabaseStartupParameters>(AdoptRef(VDatabaseStartupParameters().CloneForRestart())));

  int status = 0;
  const std::string found = RunCommand("grep -rl -e s3cret -e ZGlnZXN0 -e md5_password -e '\"password' '" +
                                           folder.Path() + "'", &status);
  EXPECT_TRUE(found.empty()) << found;
}

TEST(StartupParameters, OlderAndOddFiles) {
  TempFolder folder;
  // Only the remote keys: defaults for everything else; an older file's digest still loads.
  WriteText(folder / "old.q7link",
            "<?xml version=\"1.0\"?><database_shortcut is_remote=\"true\" server_database_name=\"S\" "
            "server_path=\"host\" user_name=\"U\" md5_password=\"abc\" password=\"pw\" structure_file=\"file:///x.Q7B\"/>");
  VRefPtr<VDatabaseStartupParameters> old = AdoptRef(VDatabaseStartupParameters::CreateFromFile(Path(folder / "old.q7link")));
  ASSERT_TRUE(old);
  EXPECT_TRUE(old->IsRemote());
  EXPECT_EQ(1, old->fDataOpeningMode);
  EXPECT_TRUE(old->fReopenDesignWindows);
  EXPECT_FALSE(old->fStructureFile.IsValid());
  VString user, password, digest;
  old->GetLoginUser(user, password, digest);
  EXPECT_EQ(VString("abc"), digest);
  EXPECT_EQ(VString("pw"), password);

  // A local file ignores the server keys; a file URL that is not one names no file.
  WriteText(folder / "local.q7link",
            "<?xml version=\"1.0\"?><database_shortcut server_path=\"host\" structure_file=\"http://x/y.Q7B\" "
            "data_file=\"\"/>");
  VRefPtr<VDatabaseStartupParameters> local = AdoptRef(VDatabaseStartupParameters::CreateFromFile(Path(folder / "local.q7link")));
  ASSERT_TRUE(local);
  EXPECT_TRUE(local->GetServerPath().IsEmpty());
  EXPECT_FALSE(local->fStructureFile.IsValid());
  EXPECT_FALSE(local->fDataFile.IsValid());

  // Malformed: the defaults; an external entity is never read; missing: null.
  WriteText(folder / "bad.q7link", "<database_shortcut user_name=");
  VRefPtr<VDatabaseStartupParameters> bad = AdoptRef(VDatabaseStartupParameters::CreateFromFile(Path(folder / "bad.q7link")));
  ASSERT_TRUE(bad);
  bad->GetLoginUser(user, password, digest);
  EXPECT_TRUE(user.IsEmpty());
  WriteText(folder / "secret.txt", "leaked");
  WriteText(folder / "entity.q7link", "<?xml version=\"1.0\"?><!DOCTYPE database_shortcut [<!ENTITY x SYSTEM \"file://" +
                                          folder.Path() + "/secret.txt\">]><database_shortcut user_name=\"&x;\"/>");
  VRefPtr<VDatabaseStartupParameters> entity = AdoptRef(VDatabaseStartupParameters::CreateFromFile(Path(folder / "entity.q7link")));
  ASSERT_TRUE(entity);
  entity->GetLoginUser(user, password, digest);
  EXPECT_NE(VString("leaked"), user);
  EXPECT_FALSE(VRefPtr<VDatabaseStartupParameters>(AdoptRef(VDatabaseStartupParameters::CreateFromFile(Path(folder / "none.q7link")))));
}

TEST(StartupParameters, LoginFromABag) {
  VDatabaseStartupParameters p;
  p.SetLoginUser(VString("Keep"), VString(), VString());
  VValueBag empty;
  EXPECT_FALSE(p.SetLoginUser(&empty));
  EXPECT_FALSE(p.SetLoginUser(nullptr));
  VString user, password, digest;
  p.GetLoginUser(user, password, digest);
  EXPECT_EQ(VString("Keep"), user);
  VValueBag bag;
  bag.SetString(VString("md5_password"), VString("d"));
  bag.SetString(VString("password"), VString("p"));
  EXPECT_TRUE(p.SetLoginUser(&bag));
  p.GetLoginUser(user, password, digest);
  EXPECT_TRUE(user.IsEmpty());
  EXPECT_EQ(VString("p"), password);
}

}  // namespace q7::test
