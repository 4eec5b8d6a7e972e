// The common body of the integer values (VByte, VWord, VLong, VLong8): one signed
// integer of width T. Conversions into a narrower kind saturate (ValueConversions.h);
// a null value reads as 0. The stream form is the integer alone, in the stream's order.
#pragma once

#include <type_traits>

#include "platform/bedrock/streams/VStream.h"
#include "platform/bedrock/text/VString.h"
#include "platform/bedrock/values/ValueConversions.h"
#include "platform/bedrock/values/VValue.h"

namespace vkit {

template <class T, ValueKind kKind>
class VIntegerValue : public VValueSingle {
  static_assert(std::is_signed_v<T> && sizeof(T) <= 8);

 public:
  using ValueType = T;

  VIntegerValue() = default;
  explicit VIntegerValue(T v) : fValue(v) {}

  T Get() const { return fValue; }
  void Set(T v) {
    fValue = v;
    fIsNull = false;
  }

  ValueKind GetValueKind() const override { return kKind; }
  void SetNull(bool isNull = true) override {
    VValueSingle::SetNull(isNull);
    if (isNull) fValue = 0;
  }

  bool GetBoolean() const override { return fValue != 0; }
  sBYTE GetByte() const override { return SaturateInteger<sBYTE>(fValue); }
  sWORD GetWord() const override { return SaturateInteger<sWORD>(fValue); }
  sLONG GetLong() const override { return SaturateInteger<sLONG>(fValue); }
  sLONG8 GetLong8() const override { return fValue; }
  Real GetReal() const override { return Real(fValue); }
  void GetString(VString& out) const override {
    if (IsNull())
      out.Clear();
    else
      out = VString::FromLongValue(fValue);
  }

  void FromBoolean(bool v) override { Set(v ? 1 : 0); }
  void FromLong(sLONG v) override { Set(SaturateInteger<T>(v)); }
  void FromLong8(sLONG8 v) override { Set(SaturateInteger<T>(v)); }
  void FromReal(Real v) override { Set(SaturateReal<T>(v)); }
  // The integer at the start of the text (VString::GetLong8, itself saturating); a text
  // holding a real with a fraction or an exponent goes through the real.
  void FromString(const VString& s) override {
    if (s.IsNull()) {
      SetNull(true);
      return;
    }
    Real r = 0;
    sLONG8 l = 0;
    if (s.GetRealValue(r) && s.GetLongValue(l) && Real(l) != r && !std::isnan(r))
      FromReal(r);
    else
      FromLong8(l);
  }
  void FromValue(const VValueSingle& other) override {
    if (other.IsNull()) {
      SetNull(true);
      return;
    }
    switch (other.GetValueKind()) {
      case VK_REAL:
      case VK_FLOAT:
        FromReal(other.GetReal());
        break;
      case VK_STRING: {
        VString s;
        other.GetString(s);
        FromString(s);
        break;
      }
      default:
        FromLong8(other.GetLong8());
        break;
    }
  }

  int CompareToSameKind(const VValueSingle& other, bool = false) const override {
    sLONG8 b = other.GetLong8();
    return fValue < b ? -1 : (fValue > b ? 1 : 0);
  }

  VError WriteToStream(VStream* stream, sLONG = 0) const override {
    if constexpr (sizeof(T) == 1) return stream->PutByte(uint8_t(fValue));
    else if constexpr (sizeof(T) == 2) return stream->PutWord(fValue);
    else if constexpr (sizeof(T) == 4) return stream->PutLong(fValue);
    else return stream->PutLong8(fValue);
  }
  VError ReadFromStream(VStream* stream, sLONG = 0) override {
    if constexpr (sizeof(T) == 1) Set(T(stream->GetByte()));
    else if constexpr (sizeof(T) == 2) Set(stream->GetWord());
    else if constexpr (sizeof(T) == 4) Set(stream->GetLong());
    else Set(stream->GetLong8());
    return stream->GetLastError();
  }

 protected:
  T fValue = 0;
};

}  // namespace vkit
