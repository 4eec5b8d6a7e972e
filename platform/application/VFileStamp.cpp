#include "platform/application/VFileStamp.h"

#include <sys/stat.h>

namespace vkit {

VFileStamp VFileStamp::Of(const VString& posixPath) {
  VFileStamp stamp;
  struct stat st;
  if (::stat(posixPath.ToUTF8().c_str(), &st) != 0) return stamp;
  stamp.fDevice = uint64_t(st.st_dev);
  stamp.fInode = uint64_t(st.st_ino);
  stamp.fSize = int64_t(st.st_size);
  stamp.fSeconds = int64_t(st.st_mtim.tv_sec);
  stamp.fNanoseconds = int64_t(st.st_mtim.tv_nsec);
  return stamp;
}

}  // namespace vkit
