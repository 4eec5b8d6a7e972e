// The file kinds of the application: the kind table of the toolbox (VFileKindTable:
// identifiers, extensions, conformance) with a description for each kind the program
// registers, and the questions the program asks about files and kinds.
#pragma once

#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/bedrock/files/VFile.h"
#include "platform/bedrock/files/VFileKindTable.h"

namespace vkit {

class VFileKindManager {
 public:
  static VFileKindManager& Get();

  // Adds or replaces a kind ("com.example.q7.base", "Q7 structure file", {"q7base"},
  // {"public.data"}).
  void RegisterFileKind(const VString& kindID, const VString& description, const std::vector<VString>& extensions,
                        const std::vector<VString>& conformsTo = {});
  void UnregisterFileKind(const VString& kindID);

  bool IsKnownKind(const VString& kindID) const { return VFileKindTable::IsKindRegistered(kindID); }
  // The description given at registration; the identifier itself when there was none.
  VString GetDescription(const VString& kindID) const;
  bool GetPreferredExtension(const VString& kindID, VString& outExtension) const {
    return VFileKindTable::GetPreferredExtension(kindID, outExtension);
  }
  // The kinds of files with this extension (with or without the leading ".").
  void GetFileKindsForExtension(const VString& extension, std::vector<VString>& outKindIDs) const {
    VFileKindTable::GetKindsForExtension(extension, outKindIDs);
  }
  // Whether a kind is the other or conforms to it.
  bool ConformsTo(const VString& kindID, const VString& parentID) const {
    return VFileKindTable::KindConformsTo(kindID, parentID);
  }
  bool FileConformsTo(const VFile& file, const VString& kindID) const { return file.ConformsTo(kindID); }

 private:
  VFileKindManager() = default;
  mutable std::mutex fMutex;
  std::unordered_map<VString, VString, VStringHash> fDescriptions;
};

}  // namespace vkit
