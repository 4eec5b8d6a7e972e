#include "platform/bedrock/values/VReal.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/bedrock/streams/VStream.h"
#include "platform/bedrock/text/VString.h"
#include "platform/bedrock/values/ValueConversions.h"

namespace vkit {

void VReal::SetNull(bool isNull) {
  VValueSingle::SetNull(isNull);
  if (isNull) fValue = 0;
}

bool VReal::GetBoolean() const { return fValue != 0 && !std::isnan(fValue); }
sBYTE VReal::GetByte() const { return SaturateReal<sBYTE>(fValue); }
sWORD VReal::GetWord() const { return SaturateReal<sWORD>(fValue); }
sLONG VReal::GetLong() const { return SaturateReal<sLONG>(fValue); }
sLONG8 VReal::GetLong8() const { return SaturateReal<sLONG8>(fValue); }

void VReal::GetString(VString& out) const {
  if (IsNull())
    out.Clear();
  else
    out.FromReal(fValue);
}

void VReal::FromString(const VString& s) {
  if (s.IsNull())
    SetNull(true);
  else
    Set(s.GetReal());
}

void VReal::FromValue(const VValueSingle& other) {
  if (other.IsNull())
    SetNull(true);
  else if (other.GetValueKind() == VK_STRING)
    FromString(static_cast<const VString&>(other));
  else
    Set(other.GetReal());
}

int VReal::CompareToSameKind(const VValueSingle& other, bool) const {
  Real a = fValue, b = other.GetReal();
  bool aNaN = std::isnan(a), bNaN = std::isnan(b);
  if (aNaN || bNaN) return aNaN == bNaN ? 0 : (aNaN ? -1 : 1);
  return a < b ? -1 : (a > b ? 1 : 0);
}

VError VReal::WriteToStream(VStream* stream, sLONG) const { return stream->PutReal(fValue); }

VError VReal::ReadFromStream(VStream* stream, sLONG) {
  Real v = stream->GetReal();
  if (stream->GetLastError() == VE_OK) Set(v);
  return stream->GetLastError();
}

void VReal::RealToXMLString(Real v, VString& out) {
  if (std::isnan(v))
    out = "NaN";
  else if (std::isinf(v))
    out = v < 0 ? "-INF" : "INF";
  else
    out.FromReal(v);
}

bool VReal::XMLStringToReal(const VString& text, Real& out) {
  VString t(text);
  t.TrimeSpaces();
  if (t.EqualToUSASCIICString("NaN")) {
    out = NAN;
    return true;
  }
  if (t.EqualToUSASCIICString("INF") || t.EqualToUSASCIICString("+INF")) {
    out = HUGE_VAL;
    return true;
  }
  if (t.EqualToUSASCIICString("-INF")) {
    out = -HUGE_VAL;
    return true;
  }
  // The whole text must be the number: the schema allows nothing after it.
  std::string a = t.ToUTF8();
  if (a.empty()) return false;
  const char* p = a.c_str();
  if (*p == '+') ++p;
  char* end = nullptr;
  Real v = std::strtod(p, &end);
  if (end == p || *end != 0) return false;
  // strtod reads "inf", "nan" and hex forms that the schema does not allow.
  for (const char* q = p; q < end; ++q)
    if (!((*q >= '0' && *q <= '9') || *q == '.' || *q == 'e' || *q == 'E' || *q == '-' || *q == '+'))
      return false;
  out = v;
  return true;
}

bool VReal::FromXMLString(const VString& text) {
  Real v = 0;
  if (!XMLStringToReal(text, v)) return false;
  Set(v);
  return true;
}

}  // namespace vkit
