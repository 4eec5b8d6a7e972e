// A signed 64-bit integer value (kind VK_LONG8).
#pragma once

#include "platform/bedrock/values/VIntegerValue.h"

namespace vkit {

class VLong8 : public VIntegerValue<sLONG8, VK_LONG8> {
 public:
  using VIntegerValue::VIntegerValue;
  VLong8* Clone() const override { return new VLong8(*this); }
};

}  // namespace vkit
