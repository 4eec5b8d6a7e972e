#include "platform/bedrock/files/VFileDesc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/bedrock/files/VFileErrors.h"

namespace vkit {

VFileDesc::~VFileDesc() {
  if (fFD >= 0) ::close(fFD);
}

VError VFileDesc::Open(const VFilePath& path, FileAccess access, FileOpenOptions options, VFileDesc** outDesc) {
  *outDesc = nullptr;
  if (!path.IsFile()) return ThrowFileError(VE_FILE_BAD_NAME, path);
  int flags = O_CLOEXEC | (access == FA_READ_WRITE ? O_RDWR : O_RDONLY);
  if (options & FO_CreateIfNotFound) flags |= O_CREAT;
  if ((options & FO_Overwrite) && access == FA_READ_WRITE) flags |= O_TRUNC;
  int fd;
  do fd = ::open(path.GetNativeUTF8().c_str(), flags, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    int e = errno;
    return ThrowFileError(FileErrorFromErrno(e, VE_FILE_CANNOT_OPEN), path, e);
  }
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {  // a folder opened as a file
    ::close(fd);
    return ThrowFileError(VE_FILE_CANNOT_OPEN, path, EISDIR);
  }
  if (options & FO_Sequential) ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  *outDesc = new VFileDesc(fd, path, access);
  return VE_OK;
}

VError VFileDesc::GetData(void* buffer, VSize count, sLONG8 pos, VSize* outRead) {
  if (outRead) *outRead = 0;
  sLONG8 at = pos == kCurrentPos ? fPos : pos;
  if (at < 0) return ThrowFileError(VE_INVALID_PARAMETER, fPath);
  VSize done = 0;
  auto* p = static_cast<uint8_t*>(buffer);
  while (done < count) {
    ssize_t n = ::pread(fFD, p + done, count - done, off_t(at + sLONG8(done)));
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      if (outRead) *outRead = done;
      if (pos == kCurrentPos) fPos += sLONG8(done);
      return ThrowFileError(VE_FILE_CANNOT_READ, fPath, e);
    }
    if (n == 0) break;
    done += VSize(n);
  }
  if (outRead) *outRead = done;
  if (pos == kCurrentPos) fPos += sLONG8(done);
  return done < count ? VE_STREAM_EOF : VE_OK;
}

VError VFileDesc::PutData(const void* buffer, VSize count, sLONG8 pos) {
  if (fAccess != FA_READ_WRITE) return ThrowFileError(VE_FILE_CANNOT_WRITE, fPath, EBADF);
  sLONG8 at = pos == kCurrentPos ? fPos : pos;
  if (at < 0) return ThrowFileError(VE_INVALID_PARAMETER, fPath);
  VSize done = 0;
  auto* p = static_cast<const uint8_t*>(buffer);
  while (done < count) {
    ssize_t n = ::pwrite(fFD, p + done, count - done, off_t(at + sLONG8(done)));
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      if (pos == kCurrentPos) fPos += sLONG8(done);
      return ThrowFileError(FileErrorFromErrno(e, VE_FILE_CANNOT_WRITE), fPath, e);
    }
    done += VSize(n);
  }
  if (pos == kCurrentPos) fPos += sLONG8(done);
  return VE_OK;
}

VError VFileDesc::SetPos(sLONG8 pos) {
  if (pos < 0) return ThrowFileError(VE_INVALID_PARAMETER, fPath);
  fPos = pos;
  return VE_OK;
}

VError VFileDesc::GetSize(sLONG8* outSize) const {
  struct stat st;
  if (::fstat(fFD, &st) != 0) {
    *outSize = 0;
    return ThrowFileError(VE_FILE_CANNOT_READ, fPath, errno);
  }
  *outSize = sLONG8(st.st_size);
  return VE_OK;
}

VError VFileDesc::SetSize(sLONG8 size) {
  if (fAccess != FA_READ_WRITE) return ThrowFileError(VE_FILE_CANNOT_WRITE, fPath, EBADF);
  if (size < 0) return ThrowFileError(VE_INVALID_PARAMETER, fPath);
  int r;
  do r = ::ftruncate(fFD, off_t(size));
  while (r != 0 && errno == EINTR);
  if (r != 0) return ThrowFileError(VE_FILE_CANNOT_WRITE, fPath, errno);
  return VE_OK;
}

VError VFileDesc::Flush() {
  if (fAccess != FA_READ_WRITE) return VE_OK;
  if (::fdatasync(fFD) != 0 && errno != EINVAL) return ThrowFileError(VE_FILE_CANNOT_WRITE, fPath, errno);
  return VE_OK;
}

}  // namespace vkit
