// The empty value (kind VK_EMPTY): always null, reads as 0, false or the empty text,
// and has no payload in a stream. It stands for "no value" where a value is required.
#pragma once

#include "platform/bedrock/values/VValue.h"

namespace vkit {

class VEmpty : public VValueSingle {
 public:
  VEmpty() : VValueSingle(true) {}

  ValueKind GetValueKind() const override { return VK_EMPTY; }
  VEmpty* Clone() const override { return new VEmpty(); }
  void SetNull(bool) override {}  // stays null

  Real GetReal() const override { return 0; }
  void FromReal(Real) override {}
  void FromString(const VString&) override {}
  void FromValue(const VValueSingle&) override {}
  int CompareToSameKind(const VValueSingle&, bool = false) const override { return 0; }
  VError WriteToStream(VStream*, sLONG = 0) const override { return VE_OK; }
  VError ReadFromStream(VStream*, sLONG = 0) override { return VE_OK; }
};

}  // namespace vkit
