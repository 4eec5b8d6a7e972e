// What tells that a file changed on disk: its inode, size and modification time (to the
// nanosecond). A file replaced by a rename gets a new inode, so a rewrite within the same
// clock tick is still seen. A missing file has the null stamp.
#pragma once

#include <cstdint>

#include "platform/bedrock/text/VString.h"

namespace vkit {

struct VFileStamp {
  uint64_t fDevice = 0, fInode = 0;
  int64_t fSize = -1, fSeconds = 0, fNanoseconds = 0;

  static VFileStamp Of(const VString& posixPath);
  bool Exists() const { return fSize >= 0; }
  bool operator==(const VFileStamp&) const = default;
};

}  // namespace vkit
