// The ordered list of child bags that a value bag keeps under one element name.
// Indexes are 1-based, as the toolbox counts. The array holds one reference to each bag.
#pragma once

#include <vector>

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/kernel/VTypes.h"

namespace vkit {

class VValueBag;

class VBagArray {
 public:
  VIndex GetCount() const { return VIndex(fBags.size()); }
  bool IsEmpty() const { return fBags.empty(); }
  // The bag at a 1-based index (borrowed), nullptr outside the array.
  VValueBag* GetNth(VIndex index) const {
    return (index >= 1 && index <= GetCount()) ? fBags[size_t(index - 1)].Get() : nullptr;
  }
  // Adds a bag at the end (taking a reference).
  void AddTail(VValueBag* bag) {
    if (bag) fBags.emplace_back(bag);
  }
  // Removes the bag at a 1-based index.
  void DeleteNth(VIndex index) {
    if (index >= 1 && index <= GetCount()) fBags.erase(fBags.begin() + (index - 1));
  }
  void Clear() { fBags.clear(); }

  auto begin() const { return fBags.begin(); }
  auto end() const { return fBags.end(); }

 private:
  std::vector<VRefPtr<VValueBag>> fBags;
};

}  // namespace vkit
