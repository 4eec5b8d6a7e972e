// Reads the entries of one folder, sorted by name (binary order), so that iterations and
// walks give the same order on every run. Names that are not valid UTF-8 are left out:
// such an entry could not be named again through a path. Devices, pipes and sockets are
// left out too.
#pragma once

#include <vector>

#include "platform/bedrock/files/VFilePath.h"

namespace vkit {

struct VFolderEntry {
  VString fName;
  bool fIsFolder;  // a real folder; links (to anything) count as files
};

// Lists folder; pushes and answers VE_FOLDER_NOT_FOUND or a read error.
VError ListFolder(const VFilePath& folder, std::vector<VFolderEntry>& outEntries, bool wantInvisibles = true);

}  // namespace vkit
