// A signed 8-bit integer value (kind VK_BYTE).
#pragma once

#include "platform/bedrock/values/VIntegerValue.h"

namespace vkit {

class VByte : public VIntegerValue<sBYTE, VK_BYTE> {
 public:
  using VIntegerValue::VIntegerValue;
  VByte* Clone() const override { return new VByte(*this); }
};

}  // namespace vkit
