#include "database/VMethodListIterator.h"

#include "database/VQ7StructureDatabase.h"

namespace q7 {

using namespace vkit;

VMethodListIterator::VMethodListIterator(const VQ7StructureDatabase* database, bool includeComponents)
    : fDatabase(database), fList(database ? database->GetProjectMethodList() : nullptr),
      fIncludeComponents(includeComponents) {
  _Next();
}

VMethodListIterator::VMethodListIterator(const VMethodList* list) : fList(list) { _Next(); }

bool VMethodListIterator::_NextList() {
  if (!fIncludeComponents || !fDatabase) return false;
  const VQ7StructureDatabase* top = fDatabase;
  while (top->GetHost()) top = top->GetHost();
  fSharedOnly = true;
  fPosition = 0;
  if (top != fDatabase && fBeforeHost) {
    fBeforeHost = false;
    fList = top->GetProjectMethodList();
    return true;
  }
  while (const VQ7StructureDatabase* component = top->GetNthComponent(++fComponent)) {
    if (component == fDatabase) continue;  // its own methods came first
    fList = component->GetProjectMethodList();
    return true;
  }
  return false;
}

void VMethodListIterator::_Next() {
  fCurrent.Clear();
  for (;;) {
    if (fList && fPosition < fList->Count()) {
      ++fPosition;
      if (fSharedOnly) {
        fCurrent = fList->RetainExportedMethodInfo(fPosition);
        if (!fCurrent) fPosition = fList->Count();
      } else {
        fCurrent = fList->RetainNthMethodInfo(fPosition);
      }
      if (fCurrent) return;
      continue;
    }
    if (!_NextList()) return;
  }
}

}  // namespace q7
