// Lists the sub-folders of one folder (aliases are files: see VFileIterator), sorted by name:
//   for (VFolderIterator it(&folder); it.IsValid(); ++it) use(*it);
// The list is read when the iterator is made; a folder that cannot be read gives an empty
// iteration and its error in GetError (also pushed on the error stack).
#pragma once

#include <vector>

#include "platform/bedrock/files/VFile.h"
#include "platform/bedrock/files/VFolder.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace vkit {

class VFolderIterator : public VObject {
 public:
  explicit VFolderIterator(const VFolder* folder, int options = FI_WANT_FOLDERS);

  bool IsValid() const { return fIndex < fNames.size(); }
  VFolderIterator& operator++() { ++fIndex; fCurrent.Clear(); return *this; }
  // The current folder (borrowed; valid until the iterator moves).
  VFolder* Current();
  VFolder& operator*() { return *Current(); }
  VFolder* operator->() { return Current(); }
  // The current folder, retained for the caller, and moves on; null at the end.
  VFolder* Next();
  VError GetError() const { return fError; }

 private:
  VFilePath fFolder;
  std::vector<VString> fNames;
  size_t fIndex = 0;
  VRefPtr<VFolder> fCurrent;
  VError fError = VE_OK;
};

}  // namespace vkit
