#include "data/language/VQuerySettings.h"

#include "language/values/pointers/VQ7Pointer.h"

namespace q7 {

VQuerySettings::VQuerySettings(const VQuerySettings& other)
    : VObject(),
      fDestination(other.fDestination),
      fName(other.fName),
      fLimit(other.fLimit),
      fQueryAndLock(other.fQueryAndLock),
      fScope(other.fScope) {
  _SetVariable(other.fVariable);
}

VQuerySettings::~VQuerySettings() { _SetVariable(nullptr); }

void VQuerySettings::_SetVariable(VQ7Pointer* pointer) {
  if (pointer) pointer->Retain();
  if (fVariable) fVariable->Release();
  fVariable = pointer;
}

void VQuerySettings::RestoreDefaults() {
  fDestination = kQueryToCurrentSelection;
  fLimit = 0;
  fQueryAndLock = false;
  fScope = kQueryScopeTable;
  _SetVariable(nullptr);
}

void VQuerySettings::SetContainerCurrentSelection() {
  fDestination = kQueryToCurrentSelection;
  _SetVariable(nullptr);
  fName.Clear();
  ++fStamp;
}

void VQuerySettings::SetContainerSet(const vkit::VString& name) {
  fDestination = kQueryToSet;
  _SetVariable(nullptr);
  fName = name;
  ++fStamp;
}

void VQuerySettings::SetContainerSelection(const vkit::VString& name) {
  fDestination = kQueryToNamedSelection;
  _SetVariable(nullptr);
  fName = name;
  ++fStamp;
}

void VQuerySettings::SetContainerVariable(VQ7Pointer* pointer) {
  fDestination = kQueryToVariable;
  _SetVariable(pointer);
  fName.Clear();
  ++fStamp;
}

uint8_t VQuerySettings::GetDestination(VQ7Pointer** outPointer, vkit::VString* outName) const {
  switch (fDestination) {
    case kQueryToSet:
    case kQueryToNamedSelection:
      if (outPointer) *outPointer = nullptr;
      if (outName) *outName = fName;
      break;
    case kQueryToCurrentSelection:
      if (outPointer) *outPointer = nullptr;
      if (outName) outName->Clear();
      break;
    case kQueryToVariable:
      if (outPointer) *outPointer = fVariable;
      if (outName) outName->Clear();
      break;
    default:
      break;
  }
  return fDestination;
}

}  // namespace q7
