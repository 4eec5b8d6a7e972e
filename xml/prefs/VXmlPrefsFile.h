// A preference tree bound to a file: loaded whole, saved pretty-printed with the byte
// order mark, and only when its bytes changed.
#pragma once

#include "platform/bedrock/files/VFile.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "xml/prefs/VXmlPrefs.h"

namespace q7 {

class VXmlPrefsFile : public VXmlPrefs {
 public:
  // Retains the file; the namespace, when given, is that of a document created from nothing.
  explicit VXmlPrefsFile(vkit::VFile* file, const char* creationNamespace = nullptr);

  // A missing file loads as an empty tree (true); one that cannot be read, or does not
  // parse, gives false.
  bool InitFromXmlFile(uint8_t validate);
  // Writes the tree when its bytes differ from the file's, through a temporary file renamed
  // over it, so that a crash never leaves half a file; an empty tree deletes the file.
  // The error of a failed write (the file is then left as it was).
  vkit::VError SaveOnDisk();

 private:
  vkit::VRefPtr<vkit::VFile> fFile;
};

}  // namespace q7
