#include "database/startup/ShortcutFiles.h"

#include <memory>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/files/VFile.h"
#include "platform/bedrock/files/VFolder.h"
#include "platform/markup/VBagXML.h"
#include "platform/system/VCredentialStore.h"

namespace q7 {

using namespace vkit;
namespace K = StartupParametersBagKeys;

namespace {

const VString kPasswordService("Q7 database login password");
const VString kDigestService("Q7 database login digest");

VString Account(const VFilePath& file) { return file.GetPath(); }

}  // namespace

bool FindLoginSecrets(const VFilePath& file, VString& outPassword, VString& outDigest) {
  VCredentialStore store;
  StErrorContextInstaller silent(false, true);
  const bool password = store.FindSecret(kPasswordService, Account(file), outPassword);
  const bool digest = store.FindSecret(kDigestService, Account(file), outDigest);
  if (!password) outPassword.Clear();
  if (!digest) outDigest.Clear();
  return password || digest;
}

VError StoreLoginSecrets(const VFilePath& file, const VString& password, const VString& digest) {
  VCredentialStore store;
  VError err = password.IsEmpty() ? store.RemoveSecret(kPasswordService, Account(file))
                                  : store.StoreSecret(kPasswordService, Account(file), password);
  const VError err2 = digest.IsEmpty() ? store.RemoveSecret(kDigestService, Account(file))
                                       : store.StoreSecret(kDigestService, Account(file), digest);
  return err != VE_OK ? err : err2;
}

VError WriteShortcutBag(const VFilePath& file, const VValueBag& bag) {
  std::unique_ptr<VValueBag> clean(bag.Clone());
  clean->RemoveAttribute(VString(K::password));
  clean->RemoveAttribute(VString(K::md5_password));
  VString xml;
  VError err = WriteBagToXML(*clean, VString(VDatabaseStartupParameters::kRootName), xml);
  VFilePath folder;
  if (err == VE_OK && file.GetParent(folder)) err = VFolder(folder).CreateRecursive();
  if (err == VE_OK) err = VFile(file).SetContentAsString(xml);
  return err;
}

bool LoadShortcutBag(const VFilePath& file, VValueBag& bag) {
  bag.Destroy();
  if (!file.IsFile() || !VFile(file).Exists()) return false;
  {
    StErrorContextInstaller silent(false, true);
    if (LoadBagFromXML(VFile(file), VString(VDatabaseStartupParameters::kRootName), bag) != VE_OK) {
      bag.Destroy();
      return false;
    }
  }
  VString password, digest;
  const bool hasPassword = bag.GetString(VString(K::password), password);
  const bool hasDigest = bag.GetString(VString(K::md5_password), digest);
  if (hasPassword || hasDigest) {
    // A file of an older version: its secret moves to the store, then leaves the file.
    // Should the store refuse it, the file is kept as it is rather than losing the secret.
    StErrorContextInstaller silent(false, true);
    if (StoreLoginSecrets(file, password, digest) == VE_OK) WriteShortcutBag(file, bag);
  }
  return true;
}

bool LoadShortcutFile(const VFilePath& file, VDatabaseStartupParameters& params) {
  VValueBag bag;
  if (!LoadShortcutBag(file, bag)) return false;
  params.LoadFromBag(bag);
  VString user, password, digest;
  params.GetLoginUser(user, password, digest);
  if (password.IsEmpty() && digest.IsEmpty() && FindLoginSecrets(file, password, digest))
    params.SetLoginUser(user, password, digest);
  return true;
}

VDatabaseStartupParameters* ReadShortcutFile(const VFilePath& file) {
  VRefPtr<VDatabaseStartupParameters> params = AdoptRef(new VDatabaseStartupParameters);
  return LoadShortcutFile(file, *params) ? params.Forget() : nullptr;
}

}  // namespace q7
