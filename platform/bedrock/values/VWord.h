// A signed 16-bit integer value (kind VK_WORD).
#pragma once

#include "platform/bedrock/values/VIntegerValue.h"

namespace vkit {

class VWord : public VIntegerValue<sWORD, VK_WORD> {
 public:
  using VIntegerValue::VIntegerValue;
  VWord* Clone() const override { return new VWord(*this); }
};

}  // namespace vkit
