// Walks the project methods of a database in catalogue order; with components, then the
// methods the others share with it: for a component, the host's shared methods, then those
// of the host's other components; for the host, those of its components in load order.
#pragma once

#include "database/catalogues/VMethodList.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7 {

class VQ7StructureDatabase;

class VMethodListIterator {
 public:
  VMethodListIterator(const VQ7StructureDatabase* database, bool includeComponents);
  explicit VMethodListIterator(const VMethodList* list);

  // The current method; null at the end.
  VMethodInfo* Current() const { return fCurrent.Get(); }
  VMethodListIterator& operator++() {
    _Next();
    return *this;
  }

 private:
  void _Next();
  // The next list to walk (shared methods only); false at the end.
  bool _NextList();

  const VQ7StructureDatabase* fDatabase = nullptr;
  const VMethodList* fList = nullptr;
  vkit::sLONG fPosition = 0;
  vkit::sLONG fComponent = 0;  // of the top host, while walking them
  bool fIncludeComponents = false;
  bool fBeforeHost = true;
  bool fSharedOnly = false;
  vkit::VRefPtr<VMethodInfo> fCurrent;
};

}  // namespace q7
