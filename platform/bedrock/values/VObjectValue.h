// An object value (kind VK_OBJECT): a JSON value held by the toolbox's value world, so
// that forms, list boxes and preferences can carry the language's objects. The JSON
// value is shared (objects and arrays by reference), as JSON values share.
#pragma once

#include "platform/bedrock/json/VJSONValue.h"
#include "platform/bedrock/values/VValue.h"

namespace vkit {

class VObjectValue : public VValueSingle {
 public:
  VObjectValue() : VValueSingle(true) {}
  ValueKind GetValueKind() const override { return VK_OBJECT; }
  VObjectValue* Clone() const override { return new VObjectValue(*this); }
  void SetNull(bool isNull = true) override {
    VValueSingle::SetNull(isNull);
    if (isNull) fValue.SetNull();
  }
  Real GetReal() const override { return 0; }
  void FromReal(Real) override {}
  void FromValue(const VValueSingle& other) override {
    if (other.GetValueKind() == VK_OBJECT) *this = static_cast<const VObjectValue&>(other);
    else SetNull(true);
  }
  int CompareToSameKind(const VValueSingle&, bool = false) const override { return 0; }

  // The value's JSON form; a null value gives JSON null.
  VError GetJSONValue(VJSONValue& out) const {
    out = fIsNull ? VJSONValue(JSON_null) : fValue;
    return VE_OK;
  }
  VError SetJSONValue(const VJSONValue& value) {
    fValue = value;
    fIsNull = value.IsNull() || value.IsUndefined();
    return VE_OK;
  }

 private:
  VJSONValue fValue{JSON_null};
};

}  // namespace vkit
