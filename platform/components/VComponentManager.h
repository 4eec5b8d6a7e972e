// Finds components by type code: creators registered in the program, or by component
// libraries (shared objects exporting the entry of ComponentEntry.h) loaded from a folder.
#pragma once

#include "platform/bedrock/errors/VError.h"
#include "platform/bedrock/text/VString.h"
#include "platform/components/CComponent.h"

namespace vkit {

class VComponentManager {
 public:
  // The group every caller uses unless told otherwise.
  static constexpr OsType kDefaultGroup = FourCC("BBBB");
  // A creator registered for this group serves every group.
  static constexpr OsType kAnyGroup = 0;

  // A new component of the type, with one reference for the caller; nullptr when no creator
  // is known for (type, group) or (type, any group), or when the creator made none.
  static CComponent* RetainComponent(OsType inType, OsType inGroup = kDefaultGroup);
  static bool IsComponentAvailable(OsType inType, OsType inGroup = kDefaultGroup);

  // Registers (or replaces) the creator of a type in a group. Fails with VE_INVALID_PARAMETER
  // for a zero type or a null creator.
  static VError RegisterComponentCreator(OsType inType, CreateComponentProc inCreator,
                                         OsType inGroup = kAnyGroup);
  static void UnregisterComponentCreator(OsType inType, OsType inGroup = kAnyGroup);

  // Loads a component library (a shared object, or a bundle folder holding one) and calls its
  // entry so that it registers its creators. A library already registered is not loaded twice.
  static VError RegisterComponentLibrary(const VString& inPath);

  // Registers every component library of a folder: its ".so" files and its sub-folders.
  // A library that fails is skipped (its error stays on the error stack). Answers how many
  // were registered; a missing folder registers nothing.
  static sLONG LoadComponentsFolder(const VString& inFolder);
};

}  // namespace vkit
