#include "platform/bedrock/files/VFileIterator.h"

#include "platform/bedrock/files/VFolderListing.h"

namespace vkit {

VFileIterator::VFileIterator(const VFolder* folder, int options) {
  if (!folder) return;
  fFolder = folder->GetPath();
  std::vector<VFolderEntry> entries;
  fError = ListFolder(fFolder, entries, (options & FI_WANT_INVISIBLES) != 0);
  for (auto& entry : entries)
    if (!entry.fIsFolder) fNames.push_back(std::move(entry.fName));
}

VFile* VFileIterator::Current() {
  if (!IsValid()) return nullptr;
  if (!fCurrent) fCurrent.Adopt(new VFile(VFilePath(fFolder).ToSubFile(fNames[fIndex])));
  return fCurrent.Get();
}

VFile* VFileIterator::Next() {
  VFile* file = Current();
  if (file) file->Retain();
  if (IsValid()) ++*this;
  return file;
}

}  // namespace vkit
