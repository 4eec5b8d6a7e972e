#include "platform/bedrock/values/VValue.h"

#include "platform/bedrock/text/VString.h"
#include "platform/bedrock/values/ValueConversions.h"

namespace vkit {

VError VValue::ReadFromStream(VStream*, sLONG) { return VE_UNIMPLEMENTED; }
VError VValue::WriteToStream(VStream*, sLONG) const { return VE_UNIMPLEMENTED; }

sBYTE VValueSingle::GetByte() const { return SaturateInteger<sBYTE>(GetLong()); }
sWORD VValueSingle::GetWord() const { return SaturateInteger<sWORD>(GetLong()); }
sLONG VValueSingle::GetLong() const { return SaturateInteger<sLONG>(GetLong8()); }
sLONG8 VValueSingle::GetLong8() const { return SaturateReal<sLONG8>(GetReal()); }

void VValueSingle::GetString(VString& outString) const {
  if (IsNull()) {
    outString.Clear();
    return;
  }
  outString.FromReal(GetReal());
}

// Kinds with no time or duration form leave the result unchanged; the time classes
// and the numbers override these.
void VValueSingle::GetTime(VTime&) const {}
void VValueSingle::GetDuration(VDuration&) const {}
void VValueSingle::FromTime(const VTime&) {}
void VValueSingle::FromDuration(const VDuration&) {}

void VValueSingle::FromString(const VString& s) { FromReal(s.GetReal()); }

void VValueSingle::FromValue(const VValueSingle& other) {
  SetNull(other.IsNull());
  if (!other.IsNull()) FromReal(other.GetReal());
}

int VValueSingle::CompareToSameKind(const VValueSingle& other, bool) const {
  Real a = GetReal(), b = other.GetReal();
  return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace vkit
