// The registered constant lists (the databases' and the plug-ins'), asked in order of
// registration: the first list that answers wins.
#pragma once

#include <functional>
#include <vector>

#include "language/values/constants/VQ7ConstantList.h"

namespace q7 {

class VQ7ConstantsManager : public vkit::VObject {
 public:
  // The single manager, created on first call.
  static VQ7ConstantsManager* Get();

  void Register(VQ7ConstantList* list);
  void Unregister(VQ7ConstantList* list);

  const vkit::VValueSingle* GetValue(const vkit::VString& name) const;
  const vkit::VValueSingle* GetValue(const uint8_t* token) const;
  // The value as a cell (undefined when none); the cell's previous contents are not freed.
  void GetValue(const uint8_t* token, champvar& outValue) const;
  bool GetName(const uint8_t* token, vkit::VString& outName) const;
  bool GetName(sWORD group, sWORD index, vkit::VString& outName) const;
  bool GetNameFromValue(sWORD group, sLONG value, vkit::VString& outName) const;
  bool BuildTokenFromName(const vkit::VString& name, uint8_t* token) const;
  bool Enumerate(const std::function<bool(const VQ7Constant&)>& callback) const;
  void FindBeginsWith(const vkit::VString& prefix, std::vector<vkit::VString>& outNames, bool all) const;
  void GetGroupNames(std::vector<vkit::VString>& outNames) const;
  const VQ7ConstantList::Group* GetGroupContents(const vkit::VString& name) const;
  const VQ7ConstantList::Group* GetFirstGroupContentsByResourceID(sWORD id) const;

 private:
  friend void UnloadConstants();
  std::vector<vkit::VRefPtr<VQ7ConstantList>> fLists;
};

// Destroys the manager and its references to every list (when the application quits).
void UnloadConstants();

}  // namespace q7
