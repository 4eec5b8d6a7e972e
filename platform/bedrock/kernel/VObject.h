// Root of the toolbox's class tree.
#pragma once

#include "platform/bedrock/kernel/IRefCountable.h"

namespace vkit {

class VObject {
 public:
  VObject() = default;
  virtual ~VObject() = default;
};

// A reference-counted object (the common base of most toolbox objects held by VRefPtr).
// IRefCountable comes first so that the object and its counted base share one address.
class VRefCountedObject : public IRefCountable, public VObject {};

}  // namespace vkit
