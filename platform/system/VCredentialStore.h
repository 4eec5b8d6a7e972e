// Remembered secrets (passwords, password digests) by service and account.
//
// The secrets live in one file, "credentials", in $XDG_DATA_HOME/Q7 (or ~/.local/share/Q7):
// the folder is 0700 and the file 0600, so that only the user can read them. The secrets are
// stored as they are: obfuscating them would protect nothing, since the program must be able
// to read them back; the protection is the file's mode. Nothing here ever logs a secret.
// Every call reads the file and every change rewrites it atomically (a temporary file created
// 0600, then renamed), under a lock file shared by every process of the user.
#pragma once

#include "platform/bedrock/errors/VError.h"
#include "platform/bedrock/text/VString.h"

namespace vkit {

class VCredentialStore {
 public:
  // The store of the user's default folder.
  VCredentialStore();
  // A store in another folder (created 0700 when missing).
  explicit VCredentialStore(const VString& inFolder);

  // Empty when the user has no home folder.
  static VString GetDefaultFolder();
  const VString& GetFilePath() const { return fFilePath; }

  VError StoreSecret(const VString& inService, const VString& inAccount, const VString& inSecret);
  // False when there is none, or when the store cannot be read (the error is pushed).
  bool FindSecret(const VString& inService, const VString& inAccount, VString& outSecret) const;
  // Removing what is not there is not an error.
  VError RemoveSecret(const VString& inService, const VString& inAccount);

 private:
  VString fFolder;
  VString fFilePath;
};

}  // namespace vkit
