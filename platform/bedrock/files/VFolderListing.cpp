#include "platform/bedrock/files/VFolderListing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/bedrock/files/VFileErrors.h"

namespace vkit {

VError ListFolder(const VFilePath& folder, std::vector<VFolderEntry>& outEntries, bool wantInvisibles) {
  outEntries.clear();
  if (!folder.IsFolder()) return ThrowFileError(VE_FOLDER_NOT_FOUND, folder);
  std::string native = folder.GetNativeUTF8();
  DIR* dir = ::opendir(native.c_str());
  if (!dir) {
    int e = errno;
    return ThrowFileError(e == ENOENT || e == ENOTDIR ? VE_FOLDER_NOT_FOUND : VE_FILE_CANNOT_READ, folder, e);
  }
  for (;;) {
    errno = 0;
    struct dirent* entry = ::readdir(dir);
    if (!entry) {
      int e = errno;
      ::closedir(dir);
      if (e != 0) return ThrowFileError(VE_FILE_CANNOT_READ, folder, e);
      break;
    }
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    if (!wantInvisibles && name[0] == '.') continue;
    VFolderEntry item;
    bool valid = true;
    item.fName.FromUTF8(name, &valid);
    if (!valid) continue;
    unsigned char type = entry->d_type;
    if (type == DT_UNKNOWN) {  // some file systems do not say: ask
      struct stat st;
      std::string full = native + name;
      if (::lstat(full.c_str(), &st) != 0) continue;
      type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : S_ISLNK(st.st_mode) ? DT_LNK : DT_UNKNOWN;
    }
    // Devices, pipes and sockets are neither files nor folders to the toolbox.
    if (type != DT_DIR && type != DT_REG && type != DT_LNK) continue;
    item.fIsFolder = type == DT_DIR;
    outEntries.push_back(std::move(item));
  }
  std::sort(outEntries.begin(), outEntries.end(),
            [](const VFolderEntry& a, const VFolderEntry& b) { return a.fName < b.fName; });
  return VE_OK;
}

}  // namespace vkit
