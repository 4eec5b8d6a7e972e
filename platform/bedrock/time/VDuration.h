// A length of time in milliseconds (value kind VK_DURATION), signed, with a null state.
// Text form (GetString): "[-]H:MM:SS" with the total hours, then ".mmm" when there are
// milliseconds. XML form: an XML Schema duration. Stream form: the milliseconds as a
// 64-bit integer; a null duration is written as the smallest 64-bit integer.
#pragma once

#include <cstdint>

#include "platform/bedrock/text/VString.h"
#include "platform/bedrock/values/VValue.h"

namespace vkit {

// Options of VDuration::GetXMLString.
enum : sLONG {
  XSO_Duration_Default = 0,   // "PT26H3M4.5S": hours, minutes and seconds only
  XSO_Duration_WithDays = 1,  // "P1DT2H3M4.5S": whole days split off
};

class VDuration : public VValueSingle {
 public:
  VDuration() = default;
  explicit VDuration(sLONG8 milliseconds) { FromNbMilliseconds(milliseconds); }
  VDuration(const VDuration&) = default;
  VDuration& operator=(const VDuration&) = default;

  // --- value
  ValueKind GetValueKind() const override { return VK_DURATION; }
  VDuration* Clone() const override { return new VDuration(*this); }
  void SetNull(bool isNull = true) override;
  sLONG8 GetLong8() const override { return IsNull() ? 0 : fMs; }
  Real GetReal() const override { return Real(GetLong8()); }
  void GetString(VString& out) const override;
  void GetDuration(VDuration& out) const override { out = *this; }
  void FromLong8(sLONG8 v) override { FromNbMilliseconds(v); }
  void FromReal(Real v) override;
  // Reads "[-]H:MM[:SS[.fff]]" or an XML duration; anything else gives a null duration.
  void FromString(const VString& s) override;
  void FromDuration(const VDuration& d) override { *this = d; }
  void FromValue(const VValueSingle& other) override;
  int CompareToSameKind(const VValueSingle& other, bool diacritical = false) const override;
  VError ReadFromStream(VStream* stream, sLONG param = 0) override;
  VError WriteToStream(VStream* stream, sLONG param = 0) const override;

  // --- construction from units (each clears the null state)
  // The smallest 64-bit integer is kept for the null stream form; it reads as the next one.
  void FromNbMilliseconds(sLONG8 ms) { fMs = ms == INT64_MIN ? -INT64_MAX : ms; fIsNull = false; }
  // Counts beyond the 64-bit range of milliseconds saturate.
  void FromNbSeconds(sLONG8 s) { FromNbMilliseconds(SatMul(s, 1000)); }
  void FromNbMinutes(sLONG8 m) { FromNbMilliseconds(SatMul(m, 60000)); }
  void FromNbHours(sLONG8 h) { FromNbMilliseconds(SatMul(h, 3600000)); }
  void FromNbDays(sLONG8 d) { FromNbMilliseconds(SatMul(d, 86400000)); }
  void FromDuration(sLONG8 days, sLONG hours, sLONG minutes, sLONG seconds, sLONG ms);
  static VDuration Milliseconds(sLONG8 ms) { return VDuration(ms); }
  static VDuration Seconds(sLONG8 s) { return VDuration(SatMul(s, 1000)); }

  // --- reading (0 for a null duration); divisions truncate toward zero
  sLONG8 ConvertToMilliseconds() const { return GetLong8(); }
  sLONG8 ConvertToSeconds() const { return GetLong8() / 1000; }
  sLONG8 ConvertToMinutes() const { return GetLong8() / 60000; }
  sLONG8 ConvertToHours() const { return GetLong8() / 3600000; }
  sLONG8 ConvertToDays() const { return GetLong8() / 86400000; }
  // The parts of the absolute value; the sign is IsNegative.
  void GetDuration(sLONG8& days, sLONG& hours, sLONG& minutes, sLONG& seconds, sLONG& ms) const;
  bool IsNegative() const { return GetLong8() < 0; }

  // --- arithmetic (a null operand counts as zero; results are not null and saturate
  // at the ends of the 64-bit range instead of wrapping)
  VDuration& Add(const VDuration& d) { FromNbMilliseconds(SatAdd(GetLong8(), d.GetLong8())); return *this; }
  VDuration& Substract(const VDuration& d) { FromNbMilliseconds(SatSub(GetLong8(), d.GetLong8())); return *this; }
  VDuration& Multiply(sLONG8 factor) { FromNbMilliseconds(SatMul(GetLong8(), factor)); return *this; }
  // Division by zero leaves the duration unchanged and answers false.
  bool Divide(sLONG8 divisor);
  VDuration& Negate() { FromNbMilliseconds(SatSub(0, GetLong8())); return *this; }
  VDuration& operator+=(const VDuration& d) { return Add(d); }
  VDuration& operator-=(const VDuration& d) { return Substract(d); }
  friend VDuration operator+(VDuration a, const VDuration& b) { return a.Add(b); }
  friend VDuration operator-(VDuration a, const VDuration& b) { return a.Substract(b); }
  friend VDuration operator*(VDuration a, sLONG8 f) { return a.Multiply(f); }
  VDuration operator-() const { return VDuration(SatSub(0, GetLong8())); }

  // --- comparison (null sorts first)
  bool operator==(const VDuration& o) const { return IsNull() == o.IsNull() && GetLong8() == o.GetLong8(); }
  bool operator<(const VDuration& o) const { return CompareToSameKind(o) < 0; }
  bool operator>(const VDuration& o) const { return CompareToSameKind(o) > 0; }
  bool operator<=(const VDuration& o) const { return CompareToSameKind(o) <= 0; }
  bool operator>=(const VDuration& o) const { return CompareToSameKind(o) >= 0; }

  // --- XML Schema duration: "[-]P[nD][T[nH][nM][n[.fff]S]]"; reading also takes years
  // (365 days) and months (30 days). False (and a null duration) when the text is not one.
  void GetXMLString(VString& out, sLONG options = XSO_Duration_Default) const;
  bool FromXMLString(const VString& text);
  // JSON form: the number of milliseconds.
  void GetJSONString(VString& out) const;

  // Saturating 64-bit arithmetic, shared with VTime.
  static sLONG8 SatAdd(sLONG8 a, sLONG8 b) {
    sLONG8 r;
    return __builtin_add_overflow(a, b, &r) ? (b < 0 ? -INT64_MAX : INT64_MAX) : r;
  }
  static sLONG8 SatSub(sLONG8 a, sLONG8 b) {
    sLONG8 r;
    return __builtin_sub_overflow(a, b, &r) ? (b > 0 ? -INT64_MAX : INT64_MAX) : r;
  }
  static sLONG8 SatMul(sLONG8 a, sLONG8 b) {
    sLONG8 r;
    return __builtin_mul_overflow(a, b, &r) ? (((a < 0) != (b < 0)) ? -INT64_MAX : INT64_MAX) : r;
  }

 private:
  sLONG8 fMs = 0;
};

}  // namespace vkit
