// A double-precision real value (kind VK_REAL). Into the integer kinds it truncates
// toward zero and saturates at their bounds; NaN gives 0 (ValueConversions.h). For
// ordering, NaN equals NaN and sorts before every other real, so that sorting and
// equality stay consistent. The stream form is the 8 bytes of the IEEE double.
#pragma once

#include "platform/bedrock/values/VValue.h"

namespace vkit {

class VReal : public VValueSingle {
 public:
  using ValueType = Real;

  VReal() = default;
  explicit VReal(Real v) : fValue(v) {}

  Real Get() const { return fValue; }
  void Set(Real v) {
    fValue = v;
    fIsNull = false;
  }

  ValueKind GetValueKind() const override { return VK_REAL; }
  VReal* Clone() const override { return new VReal(*this); }
  void SetNull(bool isNull = true) override;

  bool GetBoolean() const override;
  sBYTE GetByte() const override;
  sWORD GetWord() const override;
  sLONG GetLong() const override;
  sLONG8 GetLong8() const override;
  Real GetReal() const override { return fValue; }
  void GetString(VString& out) const override;

  void FromBoolean(bool v) override { Set(v ? 1 : 0); }
  void FromLong(sLONG v) override { Set(v); }
  void FromLong8(sLONG8 v) override { Set(Real(v)); }
  void FromReal(Real v) override { Set(v); }
  void FromString(const VString& s) override;
  void FromValue(const VValueSingle& other) override;

  int CompareToSameKind(const VValueSingle& other, bool diacritical = false) const override;
  VError WriteToStream(VStream* stream, sLONG param = 0) const override;
  VError ReadFromStream(VStream* stream, sLONG param = 0) override;

  // The XML Schema text of a double: "INF", "-INF", "NaN", else the shortest decimal
  // text that reads back to the same double.
  static void RealToXMLString(Real v, VString& out);
  // Reads that text back (decimal or exponent forms too); false when it is not a number.
  static bool XMLStringToReal(const VString& text, Real& out);
  bool FromXMLString(const VString& text);

 private:
  Real fValue = 0;
};

}  // namespace vkit
