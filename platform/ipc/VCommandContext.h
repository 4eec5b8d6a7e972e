// What comes with one triggering of a command: an optional value (a copy).
#pragma once

#include <memory>

#include "platform/bedrock/values/VValue.h"

namespace vkit {

class VCommandContext {
 public:
  VCommandContext() = default;
  explicit VCommandContext(const VValueSingle* value) : fValue(value ? value->Clone() : nullptr) {}
  VCommandContext(const VCommandContext& other) : VCommandContext(other.fValue.get()) {}
  VCommandContext& operator=(const VCommandContext& other) {
    if (this != &other) fValue.reset(other.fValue ? other.fValue->Clone() : nullptr);
    return *this;
  }

  const VValueSingle* GetValue() const { return fValue.get(); }
  void SetValue(const VValueSingle* value) { fValue.reset(value ? value->Clone() : nullptr); }

 private:
  std::unique_ptr<VValueSingle> fValue;
};

}  // namespace vkit
