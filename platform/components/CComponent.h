// The interface every component implements: a reference-counted object known by a
// four-character type code ('HTTP', 'svg1', 'LDAP'...). Components come from creators
// registered with VComponentManager, in the program or in a component library.
#pragma once

#include "platform/bedrock/kernel/IRefCountable.h"
#include "platform/bedrock/kernel/VTypes.h"

namespace vkit {

class CComponent : public IRefCountable {
 public:
  virtual OsType GetComponentType() const = 0;

 protected:
  ~CComponent() override = default;
};

// Makes one component of a type; returns it with one reference for the caller, or nullptr.
using CreateComponentProc = CComponent* (*)(OsType inType, OsType inGroup);

}  // namespace vkit
