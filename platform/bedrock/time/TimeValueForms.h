// What VTime and VDuration share as values: a 64-bit number with a null state, copied from
// other kinds, compared, and streamed with INT64_MIN standing for null.
#pragma once

#include <cstdint>

#include "platform/bedrock/text/VString.h"
#include "platform/bedrock/values/VValue.h"

namespace vkit {

constexpr sLONG8 kTimeNullStreamValue = INT64_MIN;

// Null sorts first; two nulls are equal.
inline int CompareNullableLong8(bool aNull, sLONG8 a, bool bNull, sLONG8 b) {
  if (aNull || bNull) return aNull == bNull ? 0 : (aNull ? -1 : 1);
  return a < b ? -1 : (a > b ? 1 : 0);
}

// Copies another value: the same kind through its getter, a text through FromString, any
// other kind through FromLong8; a null value gives null.
template <class T>
void FromValueOfTimeKind(T& self, const VValueSingle& other, ValueKind ownKind,
                         void (VValueSingle::*getOwn)(T&) const) {
  if (other.IsNull()) {
    self.SetNull(true);
    return;
  }
  if (other.GetValueKind() == ownKind) {
    (other.*getOwn)(self);
  } else if (other.GetValueKind() == VK_STRING) {
    VString s;
    other.GetString(s);
    self.FromString(s);
  } else {
    self.FromLong8(other.GetLong8());
  }
}

}  // namespace vkit
