#include "platform/bedrock/files/VFolderIterator.h"

#include "platform/bedrock/files/VFolderListing.h"

namespace vkit {

VFolderIterator::VFolderIterator(const VFolder* folder, int options) {
  if (!folder) return;
  fFolder = folder->GetPath();
  std::vector<VFolderEntry> entries;
  fError = ListFolder(fFolder, entries, (options & FI_WANT_INVISIBLES) != 0);
  for (auto& entry : entries)
    if (entry.fIsFolder) fNames.push_back(std::move(entry.fName));
}

VFolder* VFolderIterator::Current() {
  if (!IsValid()) return nullptr;
  if (!fCurrent) fCurrent.Adopt(new VFolder(VFilePath(fFolder).ToSubFolder(fNames[fIndex])));
  return fCurrent.Get();
}

VFolder* VFolderIterator::Next() {
  VFolder* folder = Current();
  if (folder) folder->Retain();
  if (IsValid()) ++*this;
  return folder;
}

}  // namespace vkit
