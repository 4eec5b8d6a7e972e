#include "language/values/text/LegacyTextCompare.h"

#include "language/values/conversions/CCRecord.h"
#include "language/values/text/LegacyIntlSettings.h"
#include "language/values/text/LegacyScript.h"
#include "language/values/text/LegacyText.h"

namespace q7 {

using namespace vkit;

namespace {

constexpr sLONG kStackUnits = 512;

// Converts into a fixed buffer; false when the text needs more room. Without a default
// converter the bytes are widened one to one, so that comparisons still order texts.
bool ToUnits(const VUniToMacConverter* converter, const unsigned char* bytes, sLONG length, UniChar* buffer,
             sLONG& outCount) {
  outCount = 0;
  if (length <= 0) return true;
  if (!converter) {
    if (length > kStackUnits) return false;
    for (sLONG i = 0; i < length; ++i) buffer[i] = bytes[i];
    outCount = length;
    return true;
  }
  UniChar* out = buffer;
  if (!converter->Mac2Uni(bytes, out, buffer + kStackUnits, length)) return false;
  outCount = sLONG(out - buffer);
  return true;
}

void ToString(const VUniToMacConverter* converter, const unsigned char* bytes, sLONG length, VString& out) {
  if (converter) {
    MacStringToVString(bytes, length, out, converter);
  } else {
    out.Clear();
    for (sLONG i = 0; i < length; ++i) out.AppendUniChar(bytes[i]);
  }
}

sLONG FromCollator(int r) { return r < 0 ? kQ7Before : (r > 0 ? kQ7After : kQ7Equal); }

// The bytes and length of a kind 2 or 24 cell.
void TextOf(const champvar& v, const unsigned char*& bytes, sLONG& length) {
  if (v.fKind == kCV_StrFix) {
    bytes = v.FixPString() + 1;
    length = v.FixPString()[0];
  } else {
    ccrecord r = v.GetText();
    bytes = reinterpret_cast<const unsigned char*>(r.GetBytes());
    length = r.GetByteCount();  // never past the block
  }
}

sLONG Like(const champvar& a, const champvar& b) {
  const unsigned char *pa, *pb;
  sLONG la, lb;
  TextOf(a, pa, la);
  TextOf(b, pb, lb);
  return CompareStringQ7(pa, pb, la, lb, 1);
}

}  // namespace

sLONG CompareStringQ7(const void* a, const void* b, sLONG lengthA, sLONG lengthB, sLONG mode) {
  const VCollator* collator = LegacyIntlSettings::Current().GetMgr()->GetCollator();
  const VUniToMacConverter* converter = GetDefaultUniToMacConverter();
  const auto* ba = static_cast<const unsigned char*>(a);
  const auto* bb = static_cast<const unsigned char*>(b);
  if (!ba) lengthA = 0;
  if (!bb) lengthB = 0;
  UniChar ua[kStackUnits], ub[kStackUnits];
  sLONG na, nb;
  if (ToUnits(converter, ba, lengthA, ua, na) && ToUnits(converter, bb, lengthB, ub, nb)) {
    return FromCollator(mode == 0 ? collator->CompareString(ua, na, ub, nb, true)
                                  : collator->CompareString_Like(ua, na, ub, nb, false));
  }
  VString sa, sb;
  ToString(converter, ba, lengthA, sa);
  ToString(converter, bb, lengthB, sb);
  return FromCollator(mode == 0 ? collator->CompareString(sa, sb, true) : collator->CompareString_Like(sa, sb, false));
}

bool _equalEmptyString(const champvar& text) {
  const unsigned char* bytes;
  sLONG length;
  TextOf(text, bytes, length);
  if (length <= 0 || !bytes) return true;
  for (sLONG i = 0; i < length; ++i)
    if (bytes[i] != '@') return false;
  return true;
}

sLONG relquelq(const champvar& a, const champvar& b) {
  auto hasBlock = [](const champvar& v) { return v.GetText().fBlock != nullptr; };
  const bool bIsText = b.fKind == kCV_Text || b.fKind == kCV_StrFix;
  if (a.fKind == kCV_StrFix) {
    if (b.fKind == kCV_StrFix || (b.fKind == kCV_Text && hasBlock(b))) return Like(a, b);
    if (b.fKind == kCV_Text) return _equalEmptyString(a) ? kQ7Equal : kQ7After;
    return kQ7Before;
  }
  if (a.fKind != kCV_Text) return kQ7Before;
  if (!hasBlock(a)) return (bIsText && _equalEmptyString(b)) ? kQ7Equal : kQ7Before;
  if (b.fKind == kCV_StrFix || (b.fKind == kCV_Text && hasBlock(b))) return Like(a, b);
  if (b.fKind == kCV_Text) return _equalEmptyString(a) ? kQ7Equal : kQ7After;
  return kQ7Before;
}

sLONG firstAsciiDoubleByteValue(const void* bytes, sLONG length) {
  if (length <= 0 || !bytes) return 0;
  const auto* p = static_cast<const unsigned char*>(bytes);
  if (!scriptmanager || p[0] < 128) return p[0];
  const VUniToMacConverter* converter = GetDefaultUniToMacConverter();
  if (!converter) return 0;
  UniChar unit;
  UniChar* out = &unit;
  const unsigned char* in = p;
  converter->Mac2Uni(in, out, &unit + 1, length);
  sLONG used = sLONG(in - p);
  if (out != &unit + 1 || used > length) return 0;
  return used == 1 ? p[0] : (p[0] << 8) | p[1];
}

void _truncate(unsigned char* pstring, sLONG length) {
  if (!pstring || length < 0) return;
  pstring[0] = uint8_t(WholeCharsLength(pstring + 1, pstring[0], length));
}

}  // namespace q7
