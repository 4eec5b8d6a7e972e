#include "platform/system/VCredentialStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/system/SystemErrors.h"

namespace vkit {

namespace {

using Entries = std::map<std::pair<std::string, std::string>, std::string>;

constexpr const char* kHeader = "Q7 credentials 1";
constexpr off_t kMaxStoreSize = off_t(16) << 20;

std::mutex sStoreMutex;  // threads of this process; the lock file covers other processes

VError PushPathError(VError inCode, const std::string& inPath, int inErrno = 0) {
  auto* err = new VErrorBase(inCode, inErrno);
  err->SetParameter(VString("path"), VString(inPath));
  return PushErrorAndRelease(err);
}

// Fields are one line each, tab separated: tabs, line ends and backslashes are escaped.
std::string Escape(const std::string& in) {
  std::string out;
  out.reserve(in.size());
  for (char c : in) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

bool Unescape(std::string_view in, std::string& out) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '\\') {
      out += in[i];
      continue;
    }
    if (++i >= in.size()) return false;
    switch (in[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: return false;
    }
  }
  return true;
}

// Creates the folder 0700 (its missing parents too), or checks that an existing one is ours and
// closes it to others.
VError PrepareFolder(const std::string& inFolder) {
  for (size_t pos = 1; pos <= inFolder.size(); ++pos) {
    if (pos != inFolder.size() && inFolder[pos] != '/') continue;
    std::string part = inFolder.substr(0, pos);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return PushPathError(VE_FOLDER_CANNOT_CREATE, part, errno);
  }
  struct stat st{};
  if (stat(inFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return PushPathError(VE_FOLDER_CANNOT_CREATE, inFolder, errno);
  if (st.st_uid != geteuid()) return PushPathError(VE_CREDENTIAL_STORE_UNSAFE, inFolder);
  if ((st.st_mode & 077) != 0 && chmod(inFolder.c_str(), 0700) != 0)
    return PushPathError(VE_CREDENTIAL_STORE_UNSAFE, inFolder, errno);
  return VE_OK;
}

VError ReadEntries(const std::string& inPath, Entries& outEntries) {
  outEntries.clear();
  int fd = open(inPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? VE_OK : PushPathError(VE_FILE_CANNOT_OPEN, inPath, errno);
  struct stat st{};
  VError err = VE_OK;
  std::string text;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
    err = PushPathError(VE_CREDENTIAL_STORE_UNSAFE, inPath);
  } else if (st.st_size > kMaxStoreSize) {
    err = PushPathError(VE_CREDENTIAL_STORE_BAD_DATA, inPath);
  } else {
    // A store opened to others by hand is closed again before use.
    if ((st.st_mode & 077) != 0) fchmod(fd, 0600);
    text.resize(size_t(st.st_size));
    size_t done = 0;
    while (done < text.size()) {
      ssize_t n = read(fd, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += size_t(n);
    }
    text.resize(done);
  }
  close(fd);
  if (err != VE_OK || text.empty()) return err;

  size_t lineEnd = text.find('\n');
  if (text.compare(0, lineEnd, kHeader) != 0) return PushPathError(VE_CREDENTIAL_STORE_BAD_DATA, inPath);
  for (size_t pos = lineEnd; pos != std::string::npos && pos + 1 < text.size();) {
    size_t start = pos + 1;
    pos = text.find('\n', start);
    std::string_view line(text.data() + start, (pos == std::string::npos ? text.size() : pos) - start);
    if (line.empty()) continue;
    size_t tab1 = line.find('\t'), tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    std::string service, account, secret;
    if (tab2 == std::string_view::npos || line.find('\t', tab2 + 1) != std::string_view::npos ||
        !Unescape(line.substr(0, tab1), service) || !Unescape(line.substr(tab1 + 1, tab2 - tab1 - 1), account) ||
        !Unescape(line.substr(tab2 + 1), secret))
      return PushPathError(VE_CREDENTIAL_STORE_BAD_DATA, inPath);
    outEntries[{std::move(service), std::move(account)}] = std::move(secret);
  }
  return VE_OK;
}

VError WriteEntries(const std::string& inFolder, const std::string& inPath, const Entries& inEntries) {
  std::string text = std::string(kHeader) + "\n";
  for (auto& [key, secret] : inEntries)
    text += Escape(key.first) + "\t" + Escape(key.second) + "\t" + Escape(secret) + "\n";

  // mkostemp creates the file 0600 and exclusively: the secrets are never readable by others,
  // not even for a moment.
  std::string temp = inPath + ".XXXXXX";
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return PushPathError(VE_FILE_CANNOT_CREATE, inPath, errno);
  size_t done = 0;
  bool ok = true;
  while (ok && done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += size_t(n);
  }
  int writeErrno = errno;
  ok = ok && fchmod(fd, 0600) == 0 && fsync(fd) == 0;
  if (close(fd) != 0) ok = false;
  if (!ok || rename(temp.c_str(), inPath.c_str()) != 0) {
    unlink(temp.c_str());
    return PushPathError(VE_FILE_CANNOT_WRITE, inPath, ok ? errno : writeErrno);
  }
  // Makes the rename itself durable.
  int dirFd = open(inFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  return VE_OK;
}

// Holds the store's lock for a scope: threads through the mutex, processes through flock.
class StStoreLock {
 public:
  explicit StStoreLock(const std::string& inFolder) : fLock(sStoreMutex) {
    fErr = PrepareFolder(inFolder);
    if (fErr != VE_OK) return;
    std::string path = inFolder + "/credentials.lock";
    fFd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fFd < 0) {
      fErr = PushPathError(VE_FILE_CANNOT_OPEN, path, errno);
      return;
    }
    while (flock(fFd, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~StStoreLock() {
    if (fFd >= 0) close(fFd);  // releases the flock
  }
  VError GetError() const { return fErr; }

 private:
  std::lock_guard<std::mutex> fLock;
  int fFd = -1;
  VError fErr = VE_OK;
};

}  // namespace

VString VCredentialStore::GetDefaultFolder() {
  // XDG: a relative XDG_DATA_HOME is invalid and ignored.
  const char* dataHome = getenv("XDG_DATA_HOME");
  std::string base;
  if (dataHome && dataHome[0] == '/') {
    base = dataHome;
  } else {
    // Without HOME, the home folder the user database gives; never a shared folder such as
    // /tmp, where another user could prepare the path.
    const char* home = getenv("HOME");
    std::string homeFolder = home && home[0] == '/' ? home : "";
    if (homeFolder.empty()) {
      char buffer[16384];
      passwd entry{};
      passwd* found = nullptr;
      if (getpwuid_r(geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir &&
          found->pw_dir[0] == '/')
        homeFolder = found->pw_dir;
    }
    if (homeFolder.empty()) return VString();
    base = homeFolder + "/.local/share";
  }
  return VString(base + "/Q7");
}

VCredentialStore::VCredentialStore() : VCredentialStore(GetDefaultFolder()) {}

VCredentialStore::VCredentialStore(const VString& inFolder) : fFolder(inFolder) {
  if (fFolder.IsEmpty()) return;  // no home folder: every call fails
  fFilePath = fFolder;
  fFilePath.AppendCString("/credentials");
}

VError VCredentialStore::StoreSecret(const VString& inService, const VString& inAccount, const VString& inSecret) {
  if (fFolder.IsEmpty()) return ThrowError(VE_FOLDER_NOT_FOUND);
  StStoreLock lock(fFolder.ToUTF8());
  if (lock.GetError() != VE_OK) return lock.GetError();
  Entries entries;
  std::string path = fFilePath.ToUTF8();
  if (VError err = ReadEntries(path, entries); err != VE_OK) return err;
  entries[{inService.ToUTF8(), inAccount.ToUTF8()}] = inSecret.ToUTF8();
  return WriteEntries(fFolder.ToUTF8(), path, entries);
}

bool VCredentialStore::FindSecret(const VString& inService, const VString& inAccount, VString& outSecret) const {
  if (fFolder.IsEmpty()) {
    ThrowError(VE_FOLDER_NOT_FOUND);
    return false;
  }
  StStoreLock lock(fFolder.ToUTF8());
  if (lock.GetError() != VE_OK) return false;
  Entries entries;
  if (ReadEntries(fFilePath.ToUTF8(), entries) != VE_OK) return false;
  auto it = entries.find({inService.ToUTF8(), inAccount.ToUTF8()});
  if (it == entries.end()) return false;
  outSecret.FromUTF8(it->second);
  return true;
}

VError VCredentialStore::RemoveSecret(const VString& inService, const VString& inAccount) {
  if (fFolder.IsEmpty()) return ThrowError(VE_FOLDER_NOT_FOUND);
  StStoreLock lock(fFolder.ToUTF8());
  if (lock.GetError() != VE_OK) return lock.GetError();
  Entries entries;
  std::string path = fFilePath.ToUTF8();
  if (VError err = ReadEntries(path, entries); err != VE_OK) return err;
  if (entries.erase({inService.ToUTF8(), inAccount.ToUTF8()}) == 0) return VE_OK;
  return WriteEntries(fFolder.ToUTF8(), path, entries);
}

}  // namespace vkit
