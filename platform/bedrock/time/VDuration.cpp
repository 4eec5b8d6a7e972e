#include "platform/bedrock/time/VDuration.h"

#include <cmath>
#include <cstdio>

#include "platform/bedrock/streams/VStream.h"
#include "platform/bedrock/time/TimeValueForms.h"
#include "platform/bedrock/time/VTimeTextCursor.h"

namespace vkit {

namespace {

// Appends "n" and a unit letter when n is not zero.
void AppendPart(std::string& out, sLONG8 n, char unit) {
  if (n == 0) return;
  out += std::to_string(n);
  out += unit;
}

}  // namespace

void VDuration::SetNull(bool isNull) {
  fIsNull = isNull;
  if (isNull) fMs = 0;
}

void VDuration::FromReal(Real v) {
  if (std::isnan(v)) {
    SetNull(true);
    return;
  }
  // Out-of-range reals saturate like the integer arithmetic does.
  if (v >= 9.2e18) FromNbMilliseconds(INT64_MAX);
  else if (v <= -9.2e18) FromNbMilliseconds(-INT64_MAX);
  else FromNbMilliseconds(sLONG8(v));
}

void VDuration::FromDuration(sLONG8 days, sLONG hours, sLONG minutes, sLONG seconds, sLONG ms) {
  sLONG8 total = SatMul(days, 86400000);
  total = SatAdd(total, SatMul(hours, 3600000));
  total = SatAdd(total, SatMul(minutes, 60000));
  total = SatAdd(total, SatMul(seconds, 1000));
  FromNbMilliseconds(SatAdd(total, ms));
}

void VDuration::GetDuration(sLONG8& days, sLONG& hours, sLONG& minutes, sLONG& seconds, sLONG& ms) const {
  sLONG8 v = GetLong8();
  uLONG8 a = v < 0 ? uLONG8(-(v + 1)) + 1 : uLONG8(v);
  ms = sLONG(a % 1000);
  a /= 1000;
  seconds = sLONG(a % 60);
  a /= 60;
  minutes = sLONG(a % 60);
  a /= 60;
  hours = sLONG(a % 24);
  days = sLONG8(a / 24);
}

bool VDuration::Divide(sLONG8 divisor) {
  if (divisor == 0) return false;
  FromNbMilliseconds(divisor == -1 ? SatSub(0, GetLong8()) : GetLong8() / divisor);
  return true;
}

void VDuration::GetString(VString& out) const {
  if (IsNull()) {
    out.Clear();
    return;
  }
  sLONG8 days;
  sLONG h, m, s, ms;
  GetDuration(days, h, m, s, ms);
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%s%lld:%02d:%02d", IsNegative() ? "-" : "",
                        static_cast<long long>(days * 24 + h), int(m), int(s));
  if (ms != 0) std::snprintf(buf + n, sizeof buf - size_t(n), ".%03d", int(ms));
  out = VString(buf);
}

void VDuration::FromString(const VString& s) {
  VTimeTextCursor c(s.View());
  c.SkipSpaces();
  bool negative = c.Take(u'-');
  if (c.Peek() == u'P' || c.Peek() == u'p') {
    FromXMLString(s);
    return;
  }
  sLONG8 hours = 0, minutes = 0, seconds = 0;
  sLONG ms = 0;
  bool ok = c.DigitRun(15, hours) > 0;
  if (ok && c.Take(u':')) {
    ok = c.Digits(2, minutes) && minutes < 60;
    if (ok && c.Take(u':')) {
      ok = c.Digits(2, seconds) && seconds < 60;
      if (ok && c.Take(u'.')) ok = c.Fraction(ms);
    }
    c.SkipSpaces();
    ok = ok && c.AtEnd();
    if (ok) {
      FromNbMilliseconds(SatAdd(SatMul(hours, 3600000), minutes * 60000 + seconds * 1000 + ms));
      if (negative) Negate();
      return;
    }
  } else if (ok) {
    // A plain number is a count of milliseconds, as GetLong8 answers.
    c.SkipSpaces();
    if (c.AtEnd()) {
      FromNbMilliseconds(negative ? -hours : hours);
      return;
    }
  }
  SetNull(true);
}

void VDuration::FromValue(const VValueSingle& other) {
  FromValueOfTimeKind(*this, other, VK_DURATION, &VValueSingle::GetDuration);
}

int VDuration::CompareToSameKind(const VValueSingle& other, bool) const {
  const auto& o = static_cast<const VDuration&>(other);
  return CompareNullableLong8(IsNull(), fMs, o.IsNull(), o.fMs);
}

VError VDuration::WriteToStream(VStream* stream, sLONG) const {
  return stream->PutLong8(IsNull() ? kTimeNullStreamValue : fMs);
}

VError VDuration::ReadFromStream(VStream* stream, sLONG) {
  sLONG8 v = 0;
  VError err = stream->GetLong8(v);
  if (err != VE_OK) return err;
  if (v == kTimeNullStreamValue) SetNull(true);
  else FromNbMilliseconds(v);
  return VE_OK;
}

void VDuration::GetXMLString(VString& out, sLONG options) const {
  sLONG8 days;
  sLONG h, m, s, ms;
  GetDuration(days, h, m, s, ms);
  std::string text = IsNegative() ? "-P" : "P";
  sLONG8 hours = h;
  if (options & XSO_Duration_WithDays) AppendPart(text, days, 'D');
  else hours += days * 24;
  if (hours != 0 || m != 0 || s != 0 || ms != 0 || text.back() == 'P') {
    text += 'T';
    AppendPart(text, hours, 'H');
    AppendPart(text, m, 'M');
    if (ms != 0) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%d.%03d", int(s), int(ms));
      std::string sec = buf;
      while (sec.back() == '0') sec.pop_back();
      text += sec + 'S';
    } else if (s != 0 || text.back() == 'T') {
      text += std::to_string(s) + 'S';
    }
  }
  out = VString(text);
}

bool VDuration::FromXMLString(const VString& textIn) {
  VTimeTextCursor c(textIn.View());
  c.SkipSpaces();
  const bool negative = c.Take(u'-');
  if (!c.Take(u'P', u'p')) {
    SetNull(true);
    return false;
  }
  // Units in their required order; each at most once. Years and months have no fixed
  // length: they are taken as 365 and 30 days.
  static constexpr struct { UniChar letter; bool timePart; sLONG8 ms; } kUnits[] = {
      {u'Y', false, 365 * 86400000LL}, {u'M', false, 30 * 86400000LL}, {u'W', false, 7 * 86400000LL},
      {u'D', false, 86400000LL},       {u'H', true, 3600000LL},        {u'M', true, 60000LL},
      {u'S', true, 1000LL}};
  size_t next = 0;
  bool inTime = false, any = false, ok = true;
  sLONG8 total = 0;
  while (ok && !c.AtEnd()) {
    if (!inTime && c.Take(u'T', u't')) {
      inTime = true;
      if (c.AtEnd()) ok = false;  // "PT" alone is not a duration
      continue;
    }
    sLONG8 n = 0;
    sLONG ms = 0;
    bool fraction = false;
    if (c.DigitRun(15, n) == 0) { ok = false; break; }
    if (c.Take(u'.', u',')) {
      if (!c.Fraction(ms)) { ok = false; break; }
      fraction = true;
    }
    UniChar u = c.Peek();
    if (u >= u'a' && u <= u'z') u = UniChar(u - 32);
    c.Take(c.Peek());
    size_t i = next;
    while (i < std::size(kUnits) && !(kUnits[i].letter == u && kUnits[i].timePart == inTime)) ++i;
    if (i == std::size(kUnits) || (fraction && kUnits[i].letter != u'S')) { ok = false; break; }
    total = SatAdd(total, SatMul(n, kUnits[i].ms));
    total = SatAdd(total, ms);
    next = i + 1;
    any = true;
  }
  if (!ok || !any) {
    SetNull(true);
    return false;
  }
  FromNbMilliseconds(negative ? -total : total);
  return true;
}

void VDuration::GetJSONString(VString& out) const {
  if (IsNull()) out = VString("null");
  else out.FromLong8(fMs);
}

}  // namespace vkit
