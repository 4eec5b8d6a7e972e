// Where a preferences object keeps its bag: read whole, written whole.
#pragma once

#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/values/VValueBag.h"

namespace vkit {

class IPreferencesDelegate : public IRefCountable {
 public:
  // Stores the bag; false (with the error pushed) when it could not.
  virtual bool DoWritePreferences(const VValueBag* bag) = 0;
  // A new bag the caller owns, or nullptr when nothing could be read.
  virtual VValueBag* DoReadPreferences() = 0;
  // The same, but only when the storage changed since the last read or write; nullptr
  // when it did not (or could not be read).
  virtual VValueBag* DoReadPreferencesIfNecessary() = 0;
};

}  // namespace vkit
