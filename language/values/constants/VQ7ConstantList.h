// The constants of one source (a database's localization, a plug-in): groups read from
// XLIFF (restype "x-Q7K#") and from legacy 'Q7K#' resources, indexed by identifier and
// by name. Filled once at creation, read-only afterwards.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "language/values/constants/VQ7Constant.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace vkit {
class VLocalizationManager;
class VValueBag;
}

namespace q7 {

// A legacy 'Q7K#' resource as the resource chain delivers it: its ID (the group ID), its
// name (a Mac-encoded Pascal string's bytes) and its data (machine byte order).
struct LegacyConstantResource {
  sWORD fID = 0;
  std::string fName;
  std::vector<uint8_t> fData;
};

class VQ7ConstantList : public vkit::VRefCountedObject {
 public:
  using Group = std::vector<const VQ7Constant*>;

  // A new list (one reference), or none when no group was loaded.
  static VQ7ConstantList* Create(const vkit::VLocalizationManager* localization,
                                 const vkit::VLocalizationManager* languageLocalization,
                                 const std::vector<LegacyConstantResource>* resources);

  const VQ7Constant* GetFromToken(const uint8_t* token) const;
  const VQ7Constant* GetFromName(const vkit::VString& name) const;
  const VQ7Constant* GetFromID(sLONG id) const;
  bool BuildTokenFromName(const vkit::VString& name, uint8_t* token) const;
  bool GetNameFromValue(sWORD group, sLONG value, vkit::VString& outName) const;
  void FindBeginsWith(const vkit::VString& prefix, std::vector<vkit::VString>& outNames) const;
  void GetGroupNames(std::vector<vkit::VString>& outNames) const;
  const Group* GetGroupContents(const vkit::VString& name) const;
  const Group* GetFirstGroupContentsByResourceID(sWORD id) const;
  // In the order of the by-identifier index; stops when the callback answers false.
  template <class F>
  bool ForEach(F&& f) const {
    for (auto& [id, c] : fByID)
      if (!f(*c)) return false;
    return true;
  }
  size_t GetCount() const { return fByID.size(); }

 private:
  VQ7ConstantList() = default;
  ~VQ7ConstantList() override = default;

  void _LoadFromXliff(const vkit::VLocalizationManager* localization,
                      const vkit::VLocalizationManager* languageLocalization);
  void _LoadFromBag(const vkit::VValueBag& bag, const vkit::VLocalizationManager& localization);
  void _LoadFromResources(const std::vector<LegacyConstantResource>& resources);
  void _AddOneConstant(Group& group, sWORD groupID, sWORD index, const vkit::VString& name,
                       const vkit::VString& valueText, bool fromResources);
  void _AddGroup(std::unique_ptr<Group> group, const vkit::VString& name, sWORD groupID);

  std::map<sLONG, std::unique_ptr<VQ7Constant>> fByID;  // owns the constants
  std::map<vkit::VString, const VQ7Constant*> fByName;
  uint16_t fNextID = 0;
  std::vector<std::unique_ptr<Group>> fGroups;  // owns the groups
  std::map<vkit::VString, const Group*> fGroupsByName;
  std::multimap<sWORD, const Group*> fGroupsByID;
};

}  // namespace q7
