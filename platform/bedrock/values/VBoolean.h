// A Boolean value (kind VK_BOOLEAN). Numbers convert as 0 = false, anything else = true
// (NaN is false); texts as "true"/"True"/"TRUE" or a non-zero number. Its text is
// "true" or "false". The stream form is one byte, 0 or 1; any other byte is refused.
#pragma once

#include "platform/bedrock/values/VValue.h"

namespace vkit {

class VBoolean : public VValueSingle {
 public:
  using ValueType = bool;

  VBoolean() = default;
  explicit VBoolean(bool v) : fValue(v) {}

  bool Get() const { return fValue; }
  void Set(bool v) {
    fValue = v;
    fIsNull = false;
  }

  ValueKind GetValueKind() const override { return VK_BOOLEAN; }
  VBoolean* Clone() const override { return new VBoolean(*this); }
  void SetNull(bool isNull = true) override;

  bool GetBoolean() const override { return fValue; }
  sBYTE GetByte() const override { return fValue ? 1 : 0; }
  sWORD GetWord() const override { return fValue ? 1 : 0; }
  sLONG GetLong() const override { return fValue ? 1 : 0; }
  sLONG8 GetLong8() const override { return fValue ? 1 : 0; }
  Real GetReal() const override { return fValue ? 1 : 0; }
  void GetString(VString& out) const override;

  void FromBoolean(bool v) override { Set(v); }
  void FromLong(sLONG v) override { Set(v != 0); }
  void FromLong8(sLONG8 v) override { Set(v != 0); }
  void FromReal(Real v) override;
  void FromString(const VString& s) override;
  void FromValue(const VValueSingle& other) override;

  int CompareToSameKind(const VValueSingle& other, bool diacritical = false) const override;
  VError WriteToStream(VStream* stream, sLONG param = 0) const override;
  VError ReadFromStream(VStream* stream, sLONG param = 0) override;

 private:
  bool fValue = false;
};

}  // namespace vkit
