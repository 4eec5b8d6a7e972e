#include "platform/bedrock/files/VFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "platform/bedrock/files/VFileErrors.h"
#include "platform/bedrock/files/VFileKindTable.h"
#include "platform/bedrock/files/VFolder.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace vkit {

namespace {

constexpr int kMaxLinkHops = 40;  // as the system's own limit for following links

sLONG8 ToMs(const struct statx_timestamp& t) { return sLONG8(t.tv_sec) * 1000 + t.tv_nsec / 1000000; }

// Reads a link's text; false when it is no link or not UTF-8.
bool ReadLink(const std::string& path, VString& out, int& err) {
  std::string buffer(256, '\0');
  for (;;) {
    ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0) {
      err = errno;
      return false;
    }
    if (size_t(n) < buffer.size()) {
      buffer.resize(size_t(n));
      break;
    }
    if (buffer.size() >= 65536) {
      err = ENAMETOOLONG;
      return false;
    }
    buffer.resize(buffer.size() * 2);
  }
  bool valid = true;
  out.FromUTF8(buffer, &valid);
  err = valid ? 0 : EILSEQ;
  return valid && !out.IsEmpty();
}

// The destination file path: a folder path keeps the source's name.
VFilePath DestinationFile(const VFilePath& source, const VFilePath& dest) {
  if (!dest.IsFolder()) return dest;
  VString name;
  source.GetName(name);
  return VFilePath(dest).ToSubFile(name);
}

bool LExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Copies the bytes of one open file into another.
bool CopyBytes(int in, int out, int& err) {
  for (;;) {
    ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0);
    if (n == 0) return true;
    if (n > 0) continue;
    if (errno == EINTR) continue;
    if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) {
      err = errno;
      return false;
    }
    break;  // not supported here: plain reads and writes
  }
  std::unique_ptr<char[]> buffer(new char[65536]);
  for (;;) {
    ssize_t n = ::read(in, buffer.get(), 65536);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = errno;
      return false;
    }
    if (n == 0) return true;
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::write(out, buffer.get() + done, size_t(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) {
        err = errno;
        return false;
      }
      done += w;
    }
  }
}

}  // namespace

VFile::VFile(const VFolder& folder, const VString& name) : fPath(VFilePath(folder.GetPath()).ToSubFile(name)) {}

VFolder* VFile::RetainParentFolder() const {
  VFilePath parent;
  if (!fPath.IsFile() || !fPath.GetParent(parent)) return nullptr;
  return new VFolder(parent);
}

bool VFile::Exists() const {
  if (!fPath.IsFile()) return false;
  struct stat st;
  if (::lstat(fPath.GetNativeUTF8().c_str(), &st) != 0) return false;
  return S_ISREG(st.st_mode) || S_ISLNK(st.st_mode);
}

bool VFile::IsAliasFile() const {
  if (!fPath.IsFile()) return false;
  struct stat st;
  return ::lstat(fPath.GetNativeUTF8().c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

VError VFile::ResolveAlias(VFile** outFile, VFolder** outFolder) const {
  if (outFile) *outFile = nullptr;
  if (outFolder) *outFolder = nullptr;
  if (!IsAliasFile()) return ThrowFileError(VE_FILE_CANNOT_RESOLVE_ALIAS, fPath);
  VFilePath current = fPath;
  for (int hop = 0;; ++hop) {
    std::string native = current.GetNativeUTF8();
    struct stat st;
    if (::lstat(native.c_str(), &st) != 0) {
      int e = errno;
      return ThrowFileError(e == ENOENT || e == ENOTDIR ? VE_FILE_ALIAS_TO_MISSING : VE_FILE_CANNOT_RESOLVE_ALIAS,
                            fPath, e);
    }
    if (!S_ISLNK(st.st_mode)) {
      if (S_ISDIR(st.st_mode)) {
        VFolder* folder = new VFolder(current);
        if (outFolder) *outFolder = folder;
        else folder->Release();
      } else {
        VFile* file = new VFile(current);
        if (outFile) *outFile = file;
        else file->Release();
      }
      return VE_OK;
    }
    if (hop >= kMaxLinkHops) return ThrowFileError(VE_FILE_CANNOT_RESOLVE_ALIAS, fPath, ELOOP);
    VString target;
    int err = 0;
    if (!ReadLink(native, target, err)) return ThrowFileError(VE_FILE_CANNOT_RESOLVE_ALIAS, fPath, err);
    VFilePath next;
    if (target.GetUniChar(1) == u'/') next.FromFullPath(target, FPS_POSIX);
    else next.FromRelativePath(current, target, FPS_POSIX);
    if (!next.IsValid()) return ThrowFileError(VE_FILE_CANNOT_RESOLVE_ALIAS, fPath);
    if (next.IsFolder() && !next.IsRoot()) {  // "dir/" as a link text: look at "dir" itself
      VString text = next.GetPath();
      text.Truncate(text.GetLength() - 1);
      next.FromFullPath(text);
    }
    current = next;
  }
}

VError VFile::CreateAlias(const VFilePath& target) const {
  if (!fPath.IsFile() || !target.IsValid()) return ThrowFileError(VE_FILE_BAD_NAME, fPath);
  if (::symlink(target.GetNativeUTF8().c_str(), fPath.GetNativeUTF8().c_str()) != 0)
    return ThrowFileError(FileErrorFromErrno(errno, VE_FILE_CANNOT_CREATE), fPath, errno);
  return VE_OK;
}

bool VFile::IsSameFile(const VFile& other) const {
  struct stat a, b;
  return ::stat(fPath.GetNativeUTF8().c_str(), &a) == 0 && ::stat(other.fPath.GetNativeUTF8().c_str(), &b) == 0 &&
         a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

VError VFile::GetSize(sLONG8* outSize) const {
  *outSize = 0;
  struct stat st;
  if (!fPath.IsFile()) return ThrowFileError(VE_FILE_BAD_NAME, fPath);
  if (::stat(fPath.GetNativeUTF8().c_str(), &st) != 0)
    return ThrowFileError(FileErrorFromErrno(errno, VE_FILE_CANNOT_READ), fPath, errno);
  if (!S_ISREG(st.st_mode)) return ThrowFileError(VE_FILE_NOT_FOUND, fPath);
  *outSize = sLONG8(st.st_size);
  return VE_OK;
}

VError VFile::GetTimeAttributes(sLONG8* outLastModified, sLONG8* outCreation, sLONG8* outLastAccess) const {
  struct statx sx;
  if (!fPath.IsFile()) return ThrowFileError(VE_FILE_BAD_NAME, fPath);
  if (::statx(AT_FDCWD, fPath.GetNativeUTF8().c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
    return ThrowFileError(FileErrorFromErrno(errno, VE_FILE_CANNOT_READ), fPath, errno);
  if (outLastModified) *outLastModified = ToMs(sx.stx_mtime);
  if (outLastAccess) *outLastAccess = ToMs(sx.stx_atime);
  if (outCreation) *outCreation = (sx.stx_mask & STATX_BTIME) ? ToMs(sx.stx_btime) : ToMs(sx.stx_ctime);
  return VE_OK;
}

VError VFile::SetTimeAttributes(sLONG8 lastModified) const {
  struct timespec times[2];
  times[0].tv_nsec = UTIME_OMIT;
  times[0].tv_sec = 0;
  times[1].tv_sec = time_t(lastModified / 1000);
  times[1].tv_nsec = long((lastModified % 1000) * 1000000);
  if (times[1].tv_nsec < 0) {
    times[1].tv_nsec += 1000000000;
    times[1].tv_sec -= 1;
  }
  if (::utimensat(AT_FDCWD, fPath.GetNativeUTF8().c_str(), times, 0) != 0)
    return ThrowFileError(FileErrorFromErrno(errno, VE_FILE_CANNOT_WRITE), fPath, errno);
  return VE_OK;
}

VError VFile::Create(FileCreateOptions options) const {
  if (!fPath.IsFile()) return ThrowFileError(VE_FILE_BAD_NAME, fPath);
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | ((options & FCR_Overwrite) ? O_TRUNC : O_EXCL);
  int fd = ::open(fPath.GetNativeUTF8().c_str(), flags, 0666);
  if (fd < 0) return ThrowFileError(FileErrorFromErrno(errno, VE_FILE_CANNOT_CREATE), fPath, errno);
  ::close(fd);
  return VE_OK;
}

VError VFile::Delete() const {
  if (!fPath.IsFile()) return ThrowFileError(VE_FILE_BAD_NAME, fPath);
  if (::unlink(fPath.GetNativeUTF8().c_str()) != 0)
    return ThrowFileError(FileErrorFromErrno(errno, VE_FILE_CANNOT_DELETE), fPath, errno);
  return VE_OK;
}

VError VFile::Rename(const VString& newName, VFile** outFile) const {
  if (outFile) *outFile = nullptr;
  VFilePath dest = fPath;
  dest.SetFileName(newName);
  if (!fPath.IsFile() || !dest.IsValid()) return ThrowFileError(VE_FILE_BAD_NAME, fPath);
  return Move(dest, outFile);
}

VError VFile::Move(const VFilePath& destination, VFile** outFile, FileCopyOptions options) const {
  if (outFile) *outFile = nullptr;
  VFilePath dest = DestinationFile(fPath, destination);
  if (!fPath.IsFile() || !dest.IsFile()) return ThrowFileError(VE_FILE_BAD_NAME, dest);
  std::string from = fPath.GetNativeUTF8(), to = dest.GetNativeUTF8();
  if (from != to) {
    int r = (options & FCP_Overwrite) ? ::rename(from.c_str(), to.c_str())
                                      : ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (r != 0 && errno == EINVAL && !(options & FCP_Overwrite)) {
      // The file system cannot refuse to replace: check first.
      if (LExists(to)) return ThrowFileError(VE_FILE_ALREADY_EXISTS, dest, EEXIST);
      r = ::rename(from.c_str(), to.c_str());
    }
    if (r != 0 && errno == EXDEV) {  // another file system: copy, then remove the source
      VError err = CopyTo(dest, nullptr, options);
      if (err == VE_OK) err = Delete();
      if (err != VE_OK) return err;
      r = 0;
    }
    if (r != 0) return ThrowFileError(FileErrorFromErrno(errno, VE_FILE_CANNOT_RENAME), fPath, errno);
  }
  if (outFile) *outFile = new VFile(dest);
  return VE_OK;
}

VError VFile::CopyTo(const VFolder& destFolder, VFile** outFile, FileCopyOptions options) const {
  return CopyTo(destFolder.GetPath(), outFile, options);
}

VError VFile::CopyTo(const VFilePath& destination, VFile** outFile, FileCopyOptions options) const {
  if (outFile) *outFile = nullptr;
  VFilePath dest = DestinationFile(fPath, destination);
  if (!fPath.IsFile() || !dest.IsFile()) return ThrowFileError(VE_FILE_BAD_NAME, dest);
  std::string from = fPath.GetNativeUTF8(), to = dest.GetNativeUTF8();
  struct stat src;
  if (::lstat(from.c_str(), &src) != 0) return ThrowFileError(FileErrorFromErrno(errno, VE_FILE_CANNOT_READ), fPath, errno);
  const bool overwrite = (options & FCP_Overwrite) != 0;
  struct stat existing;
  if (::lstat(to.c_str(), &existing) == 0) {
    if (!overwrite) return ThrowFileError(VE_FILE_ALREADY_EXISTS, dest, EEXIST);
    // Copying a file onto itself would empty it before reading it.
    if (existing.st_dev == src.st_dev && existing.st_ino == src.st_ino) return ThrowFileError(VE_INVALID_PARAMETER, dest);
    if (S_ISDIR(existing.st_mode)) return ThrowFileError(VE_FILE_ALREADY_EXISTS, dest, EISDIR);
    if (S_ISLNK(existing.st_mode) || S_ISLNK(src.st_mode)) ::unlink(to.c_str());  // replace the link, not its target
  }
  if (S_ISLNK(src.st_mode)) {
    VString target;
    int err = 0;
    if (!ReadLink(from, target, err)) return ThrowFileError(VE_FILE_CANNOT_READ, fPath, err);
    if (::symlink(target.ToUTF8().c_str(), to.c_str()) != 0)
      return ThrowFileError(FileErrorFromErrno(errno, VE_FILE_CANNOT_CREATE), dest, errno);
  } else {
    if (!S_ISREG(src.st_mode)) return ThrowFileError(VE_FILE_NOT_FOUND, fPath);
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return ThrowFileError(FileErrorFromErrno(errno, VE_FILE_CANNOT_OPEN), fPath, errno);
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (overwrite ? 0 : O_EXCL), 0600);
    if (out < 0) {
      int e = errno;
      ::close(in);
      return ThrowFileError(FileErrorFromErrno(e, VE_FILE_CANNOT_CREATE), dest, e);
    }
    int err = 0;
    bool ok = CopyBytes(in, out, err);
    ::fchmod(out, src.st_mode & 07777);
    ::close(in);
    if (::close(out) != 0 && ok) {
      ok = false;
      err = errno;
    }
    if (!ok) return ThrowFileError(FileErrorFromErrno(err, VE_FILE_CANNOT_WRITE), dest, err);
  }
  if (outFile) *outFile = new VFile(dest);
  return VE_OK;
}

VError VFile::GetContent(std::string& out, sLONG8 maxSize) const {
  out.clear();
  VFileDesc* raw = nullptr;
  VError err = Open(FA_READ, &raw, FO_Sequential);
  if (err != VE_OK) return err;
  std::unique_ptr<VFileDesc> desc(raw);
  sLONG8 size = 0;
  if ((err = desc->GetSize(&size)) != VE_OK) return err;
  if (size > maxSize) return ThrowFileError(VE_STREAM_TOO_LARGE, fPath);
  out.resize(size_t(size));
  VSize read = 0;
  err = desc->GetData(out.data(), out.size(), 0, &read);
  out.resize(read);  // the file may have shrunk meanwhile
  return err == VE_STREAM_EOF ? VE_OK : err;
}

VError VFile::GetContent(std::vector<uint8_t>& out, sLONG8 maxSize) const {
  std::string bytes;
  VError err = GetContent(bytes, maxSize);
  out.assign(bytes.begin(), bytes.end());
  return err;
}

VError VFile::SetContent(const void* data, VSize size) const {
  VFileDesc* raw = nullptr;
  VError err = Open(FA_READ_WRITE, &raw, FileOpenOptions(FO_CreateIfNotFound | FO_Overwrite));
  if (err != VE_OK) return err;
  std::unique_ptr<VFileDesc> desc(raw);
  return size ? desc->PutData(data, size, 0) : VE_OK;
}

VError VFile::GetContentAsString(VString& out) const {
  std::string bytes;
  out.Clear();
  VError err = GetContent(bytes);
  if (err != VE_OK) return err;
  std::string_view text(bytes);
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  bool valid = true;
  out.FromUTF8(text, &valid);
  return valid ? VE_OK : ThrowFileError(VE_STRING_BAD_UTF8, fPath);
}

VError VFile::SetContentAsString(const VString& text) const {
  std::string bytes = text.ToUTF8();
  return SetContent(bytes.data(), bytes.size());
}

bool VFile::ConformsTo(const VString& kindID) const {
  VString ext;
  fPath.GetExtension(ext);
  return fPath.IsFile() && VFileKindTable::ExtensionConformsTo(ext, kindID);
}

}  // namespace vkit
