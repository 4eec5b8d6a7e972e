// A signed 32-bit integer value (kind VK_LONG).
#pragma once

#include "platform/bedrock/values/VIntegerValue.h"

namespace vkit {

class VLong : public VIntegerValue<sLONG, VK_LONG> {
 public:
  using VIntegerValue::VIntegerValue;
  VLong* Clone() const override { return new VLong(*this); }
};

}  // namespace vkit
