// The progress indicator of a long database action. The actions are numbered as the
// standard progress indicator knows them; until that indicator exists (the built-in
// dialogs), a plain indicator titled after the action is made, which shows nothing.
#pragma once

#include "platform/system/VProgressIndicator.h"

namespace q7 {

enum EDatabaseAction : vkit::sLONG {
  kActionQuery = 7,
  kActionQueryByFormula = 8,
  kActionApplyFormula = 9,
  kActionSort = 12,
  kActionDistinctValues = 20,
  kActionArrayTransfer = 25,
  kActionDeletion = 27,
};

// A new indicator (one reference for the caller). interruptible: deletions and sorts may
// be stopped by the user; array transfers and statistics may not.
vkit::VProgressIndicator* CreateProgressIndicator(EDatabaseAction action, bool interruptible);

}  // namespace q7
