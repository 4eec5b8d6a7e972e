// Base of the toolbox's typed values: a kind and a null flag, conversions between kinds,
// a stream form and a clone. VValueSingle is the base of every scalar value class.
#pragma once

#include "platform/bedrock/errors/VError.h"
#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/values/ValueKind.h"

namespace vkit {

class VStream;
class VString;
class VTime;
class VDuration;
class VUUID;
class VValueSingle;

class VValue : public VObject {
 public:
  VValue() = default;
  explicit VValue(bool isNull) : fIsNull(isNull) {}

  virtual ValueKind GetValueKind() const = 0;
  virtual VValue* Clone() const = 0;

  bool IsNull() const { return fIsNull; }
  virtual void SetNull(bool isNull = true) { fIsNull = isNull; }

  // Stream form: the value's payload only (the caller writes the kind when it needs it).
  virtual VError ReadFromStream(VStream* stream, sLONG param = 0);
  virtual VError WriteToStream(VStream* stream, sLONG param = 0) const;

  // A new value of the given kind, empty; nullptr for a kind with no value class here.
  static VValueSingle* NewValueFromValueKind(ValueKind kind);

 protected:
  bool fIsNull = false;
};

class VValueSingle : public VValue {
 public:
  using VValue::VValue;
  VValueSingle* Clone() const override = 0;

  // Conversions to other kinds; each class answers what makes sense for it.
  virtual bool GetBoolean() const { return GetLong() != 0; }
  // Narrowing conversions saturate at the bounds of the smaller kind; NaN gives 0.
  virtual sBYTE GetByte() const;
  virtual sWORD GetWord() const;
  virtual sLONG GetLong() const;
  virtual sLONG8 GetLong8() const;
  virtual Real GetReal() const { return 0; }
  virtual void GetString(VString& outString) const;
  virtual void GetTime(VTime& outTime) const;
  virtual void GetDuration(VDuration& outDuration) const;

  virtual void FromBoolean(bool v) { FromLong(v ? 1 : 0); }
  virtual void FromLong(sLONG v) { FromLong8(v); }
  virtual void FromLong8(sLONG8 v) { FromReal(Real(v)); }
  virtual void FromReal(Real v) {}
  virtual void FromString(const VString& s);
  virtual void FromTime(const VTime& t);
  virtual void FromDuration(const VDuration& d);
  // Copies another value, converting its kind.
  virtual void FromValue(const VValueSingle& other);

  // Comparison within the same kind: -1, 0 or 1 (CompareTo on other kinds converts).
  virtual int CompareToSameKind(const VValueSingle& other, bool diacritical = false) const;
  virtual bool EqualToSameKind(const VValueSingle& other, bool diacritical = false) const {
    return CompareToSameKind(other, diacritical) == 0;
  }
};

}  // namespace vkit
