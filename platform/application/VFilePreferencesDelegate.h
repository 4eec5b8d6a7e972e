// Preferences kept in an XML file (root element "preferences"). Writing is atomic: the
// document goes to a temporary file in the same folder (created with its parents when
// missing), is synced, and replaces the file by a rename, so that a crash leaves either
// the old file or the new one. The file is readable by its owner only.
// A missing file reads as an empty bag; a damaged one reads as nothing (error pushed).
#pragma once

#include <mutex>

#include "platform/application/IPreferencesDelegate.h"
#include "platform/application/VFileStamp.h"
#include "platform/bedrock/files/VFile.h"

namespace vkit {

class VFilePreferencesDelegate : public VObject, public IPreferencesDelegate {
 public:
  explicit VFilePreferencesDelegate(const VFile& file);

  bool DoWritePreferences(const VValueBag* bag) override;
  VValueBag* DoReadPreferences() override;
  VValueBag* DoReadPreferencesIfNecessary() override;

  const VFile& GetFile() const { return *fFile; }

  // Reads a preferences file or text into bag (emptied first).
  static VError ReadFile(const VFile& file, VValueBag& bag);
  static VError ReadXML(const VString& xml, VValueBag& bag);
  static const VString& GetRootName();

 private:
  VRefPtr<VFile> fFile;
  VString fPath;
  std::mutex fMutex;
  VFileStamp fStamp;  // of the file as last read or written
};

}  // namespace vkit
