// The loaded code-page tables of one Mac script, read from a "UCVT" file of the
// "Language Support" folder. The file is kept whole in one block; the table addresses
// point into it. Never changed after loading, so shared freely between threads.
#pragma once

#include <string>
#include <vector>

#include "platform/bedrock/kernel/VObject.h"

namespace q7 {

class VConverterData : public vkit::VRefCountedObject {
 public:
  // Size of the file header and of each table header.
  static constexpr size_t kHeaderSize = 44;
  static constexpr size_t kTableHeaderSize = 12;

  // Loads the tables of a script from the "Language Support" folder; nullptr when no file
  // of that script is there or it cannot be read or is malformed. The caller owns the
  // returned reference.
  static VConverterData* Load(vkit::sLONG script);
  // Loads the tables of a script from the given file (no folder search).
  static VConverterData* LoadFile(const std::string& path, vkit::sLONG script);

  // The folder searched by Load: "<resources folder>/Language Support". The application
  // sets its resources folder at start-up; until then the folder named by the environment
  // variable Q7_RESOURCES is used, else "resources" beside the working directory.
  static void SetResourcesFolder(const std::string& folder);
  static std::string GetLanguageSupportFolder();
  // Changes each time the resources folder is set: a script found missing stays missing
  // until then, so callers may remember the miss instead of searching the folder again.
  static vkit::uLONG GetResourcesFolderStamp();

  vkit::sWORD GetBytesPerChar() const { return fBytesPerChar; }
  bool IsDoubleByte() const { return fBytesPerChar != 1; }
  vkit::sLONG GetScript() const { return fScript; }
  const unsigned char* GetMacToUni() const { return fMacToUni; }
  const unsigned char* GetUniToMac() const { return fUniToMac; }
  const unsigned char* GetFourth() const { return fFourth; }
  const unsigned char* GetAnsiToUni() const { return fAnsiToUni; }

 protected:
  void DoOnRefCountZero() const override { delete this; }

 private:
  VConverterData() = default;
  bool _Parse(vkit::sLONG script);

  vkit::sWORD fBytesPerChar = 1;
  vkit::sLONG fScript = 0;
  std::vector<unsigned char> fFile;
  const unsigned char* fMacToUni = nullptr;
  const unsigned char* fUniToMac = nullptr;
  const unsigned char* fFourth = nullptr;
  const unsigned char* fAnsiToUni = nullptr;
};

}  // namespace q7
