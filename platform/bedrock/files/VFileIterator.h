// Lists the files of one folder (aliases included), sorted by name:
//   for (VFileIterator it(&folder); it.IsValid(); ++it) use(*it);
// The list is read when the iterator is made; a folder that cannot be read gives an empty
// iteration and its error in GetError (also pushed on the error stack).
#pragma once

#include <vector>

#include "platform/bedrock/files/VFile.h"
#include "platform/bedrock/files/VFolder.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace vkit {

class VFileIterator : public VObject {
 public:
  explicit VFileIterator(const VFolder* folder, int options = FI_WANT_FILES);

  bool IsValid() const { return fIndex < fNames.size(); }
  VFileIterator& operator++() { ++fIndex; fCurrent.Clear(); return *this; }
  // The current file (borrowed; valid until the iterator moves).
  VFile* Current();
  VFile& operator*() { return *Current(); }
  VFile* operator->() { return Current(); }
  // The current file, retained for the caller, and moves on; null at the end.
  VFile* Next();
  VError GetError() const { return fError; }

 private:
  VFilePath fFolder;
  std::vector<VString> fNames;
  size_t fIndex = 0;
  VRefPtr<VFile> fCurrent;
  VError fError = VE_OK;
};

}  // namespace vkit
