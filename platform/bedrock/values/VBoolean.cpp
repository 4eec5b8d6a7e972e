#include "platform/bedrock/values/VBoolean.h"

#include <cmath>

#include "platform/bedrock/streams/VStream.h"
#include "platform/bedrock/text/VString.h"

namespace vkit {

void VBoolean::SetNull(bool isNull) {
  VValueSingle::SetNull(isNull);
  if (isNull) fValue = false;
}

void VBoolean::GetString(VString& out) const {
  if (IsNull())
    out.Clear();
  else
    out.FromBoolean(fValue);
}

void VBoolean::FromReal(Real v) { Set(v != 0 && !std::isnan(v)); }

void VBoolean::FromString(const VString& s) {
  if (s.IsNull())
    SetNull(true);
  else
    Set(s.GetBoolean());
}

void VBoolean::FromValue(const VValueSingle& other) {
  if (other.IsNull())
    SetNull(true);
  else if (other.GetValueKind() == VK_STRING)
    FromString(static_cast<const VString&>(other));
  else if (other.GetValueKind() == VK_REAL || other.GetValueKind() == VK_FLOAT)
    FromReal(other.GetReal());
  else
    Set(other.GetBoolean());
}

int VBoolean::CompareToSameKind(const VValueSingle& other, bool) const {
  bool b = other.GetBoolean();
  return fValue == b ? 0 : (fValue ? 1 : -1);
}

VError VBoolean::WriteToStream(VStream* stream, sLONG) const { return stream->PutByte(fValue ? 1 : 0); }

VError VBoolean::ReadFromStream(VStream* stream, sLONG) {
  uint8_t b = stream->GetByte();
  if (stream->GetLastError() != VE_OK) return stream->GetLastError();
  if (b > 1) return stream->SetError(VE_STREAM_BAD_DATA);
  Set(b != 0);
  return VE_OK;
}

}  // namespace vkit
