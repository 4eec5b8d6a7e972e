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
class VRefCountedObject : public VObject, public IRefCountable {};

}  // namespace vkit
