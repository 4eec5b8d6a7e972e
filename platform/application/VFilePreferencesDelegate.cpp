#include "platform/application/VFilePreferencesDelegate.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/files/VFolder.h"
#include "platform/markup/VBagXML.h"

namespace vkit {

namespace {

// Writes bytes to path through a temporary file and a rename.
VError WriteAtomically(const VString& path, const std::string& bytes) {
  std::string target = path.ToUTF8();
  std::string temp = target + ".XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return ThrowError(VE_FILE_CANNOT_CREATE, path, VString(std::strerror(errno)));
  bool ok = true;
  for (size_t done = 0; ok && done < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += size_t(n);
  }
  int savedErrno = errno;
  if (ok && ::fsync(fd) != 0) ok = false, savedErrno = errno;
  if (::close(fd) != 0 && ok) ok = false, savedErrno = errno;
  if (!ok) {
    ::unlink(temp.c_str());
    return ThrowError(VE_FILE_CANNOT_WRITE, path, VString(std::strerror(savedErrno)));
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    savedErrno = errno;
    ::unlink(temp.c_str());
    return ThrowError(VE_FILE_CANNOT_RENAME, path, VString(std::strerror(savedErrno)));
  }
  return VE_OK;
}

}  // namespace

const VString& VFilePreferencesDelegate::GetRootName() {
  static const VString sRoot("preferences");
  return sRoot;
}

VFilePreferencesDelegate::VFilePreferencesDelegate(const VFile& file)
    : fFile(new VFile(file.GetPath()), true) {
  file.GetPath(fPath, FPS_POSIX);
}

VError VFilePreferencesDelegate::ReadFile(const VFile& file, VValueBag& bag) {
  return LoadBagFromXML(file, GetRootName(), bag);
}

VError VFilePreferencesDelegate::ReadXML(const VString& xml, VValueBag& bag) {
  return LoadBagFromXML(xml, GetRootName(), bag);
}

bool VFilePreferencesDelegate::DoWritePreferences(const VValueBag* bag) {
  VString xml;
  VValueBag empty;
  if (WriteBagToXML(bag ? *bag : empty, GetRootName(), xml, true) != VE_OK) return false;
  std::lock_guard lock(fMutex);
  VRefPtr<VFolder> parent = AdoptRef(fFile->RetainParentFolder());
  if (parent && !parent->Exists() && parent->CreateRecursive() != VE_OK) return false;
  if (WriteAtomically(fPath, xml.ToUTF8()) != VE_OK) return false;
  fStamp = VFileStamp::Of(fPath);
  return true;
}

VValueBag* VFilePreferencesDelegate::DoReadPreferences() {
  std::lock_guard lock(fMutex);
  VFileStamp stamp = VFileStamp::Of(fPath);
  VValueBagPtr bag(new VValueBag, true);
  if (stamp.Exists() && ReadFile(*fFile, *bag) != VE_OK) return nullptr;
  fStamp = stamp;
  return bag.Forget();
}

VValueBag* VFilePreferencesDelegate::DoReadPreferencesIfNecessary() {
  {
    std::lock_guard lock(fMutex);
    if (VFileStamp::Of(fPath) == fStamp) return nullptr;
  }
  return DoReadPreferences();
}

}  // namespace vkit
