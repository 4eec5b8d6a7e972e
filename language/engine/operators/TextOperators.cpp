// Texts: the Unicode path (through the collator) and the legacy path (Mac bytes), and
// text repetition.
#include <algorithm>
#include <cstring>
#include <string>

#include "language/engine/operators/OperatorParts.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CCRecord.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/numbers/NumericUtils.h"
#include "language/values/runtime/MacHandles.h"
#include "language/values/text/LegacyText.h"
#include "language/values/text/LegacyTextCompare.h"
#include "platform/bedrock/text/VCollator.h"

namespace q7 {

using vkit::UniChar;

namespace {

constexpr sLONG kMaxLegacyText = 32000;

int _Compare(const vkit::VString& l, const vkit::VString& r, const VOperatorEnvironment& env) {
  if (env.fCollator) return env.fCollator->CompareString_Like(l, r, false);
  return l.Std() < r.Std() ? -1 : (l.Std() == r.Std() ? 0 : 1);
}

bool _Equal(const vkit::VString& l, const vkit::VString& r, const VOperatorEnvironment& env) {
  if (env.fCollator) return env.fCollator->EqualString_Like(l, r, false);
  return l.Std() == r.Std();
}

// The units of a text cell without a copy when it is a Unicode text.
struct UnitsView {
  const UniChar* fUnits = nullptr;
  sLONG fLength = 0;
  vkit::VString fHolder;
};

void _Units(const champvar& cv, UnitsView& out) {
  if (cv.GetKind() == kCV_Unicode) {
    const vkit::VInlineString s = cv.GetInline();
    out.fUnits = s.fString;
    out.fLength = s.fString ? s.fLength : 0;
    return;
  }
  CVToString(cv, out.fHolder);
  out.fUnits = out.fHolder.GetCPointer();
  out.fLength = out.fHolder.GetLength();
}

sWORD _UnicodeTexts(const champvar& l, const champvar& r, uint8_t op, champvar& res,
                    const VOperatorEnvironment& env) {
  if (op == kOpPlus) {
    UnitsView a, b;
    _Units(l, a);
    _Units(r, b);
    // A joined text too long to keep is refused before anything is copied.
    if (size_t(a.fLength) + size_t(b.fLength) > vkit::VInlineString::kMaxLength) return kOperMemoryFull;
    vkit::VInlineString s;
    s.Init();
    std::u16string joined;
    joined.reserve(size_t(a.fLength) + size_t(b.fLength));
    joined.append(a.fUnits ? a.fUnits : u"", size_t(a.fLength));
    joined.append(b.fUnits ? b.fUnits : u"", size_t(b.fLength));
    if (!s.FromUniChars(joined.data(), vkit::VIndex(joined.size()))) return kOperMemoryFull;
    res.fKind = kCV_Unicode;
    res.fFlag = 0;
    res.SetInline(s);
    return 0;
  }
  vkit::VString a, b;
  CVToString(l, a);
  CVToString(r, b);
  switch (op) {
    case kOpLess: SetBooleanCV(res, _Compare(a, b, env) < 0); return 0;
    case kOpGreater: SetBooleanCV(res, _Compare(a, b, env) > 0); return 0;
    case kOpEqual: SetBooleanCV(res, _Equal(a, b, env)); return 0;
    case kOpNotEqual: SetBooleanCV(res, !_Equal(a, b, env)); return 0;
    case kOpLessEqual: SetBooleanCV(res, _Compare(a, b, env) <= 0); return 0;
    case kOpGreaterEqual: SetBooleanCV(res, _Compare(a, b, env) >= 0); return 0;
    case kOpModulo: SetBooleanCV(res, FindWordInText(a, b, env)); return 0;
    default: return kOperTextRefused;
  }
}

bool _LegacyCompare(sLONG c, uint8_t op, bool* out) {
  switch (op) {
    case kOpLess: *out = c == kQ7Before; return true;
    case kOpGreater: *out = c == kQ7After; return true;
    case kOpEqual: *out = c == kQ7Equal; return true;
    case kOpNotEqual: *out = c != kQ7Equal; return true;
    case kOpLessEqual: *out = c == kQ7Equal || c == kQ7Before; return true;
    case kOpGreaterEqual: *out = c == kQ7Equal || c == kQ7After; return true;
    default: return false;
  }
}

// The bytes of a legacy text or fixed string.
void _Bytes(const champvar& cv, const void** bytes, sLONG* length) {
  if (cv.GetKind() == kCV_StrFix) {
    *bytes = cv.FixPString() + 1;
    *length = cv.FixPString()[0];
  } else {
    const ccrecord r = cv.GetText();
    *bytes = r.GetBytes();
    *length = r.GetByteCount();
  }
}

sWORD _LegacyTexts(const champvar& l, const champvar& r, uint8_t op, champvar& res) {
  bool b;
  if (l.GetKind() == kCV_StrFix && r.GetKind() == kCV_StrFix) {
    const uint8_t* a = l.FixPString();
    const uint8_t* c = r.FixPString();
    if (op == kOpPlus) {
      if (int(a[0]) + int(c[0]) < 256) {
        res.fKind = kCV_StrFix;
        res.fFlag = 0;
        res.SetFixLength(255);
        uint8_t* p = res.FixPString();
        p[0] = uint8_t(a[0] + c[0]);
        std::memcpy(p + 1, a + 1, a[0]);
        std::memcpy(p + 1 + a[0], c + 1, c[0]);
        return 0;
      }
      ccrecord rec;
      if (!ccrecord_FromConcat(a + 1, c + 1, a[0], c[0], rec)) return kOperMemoryFull;
      res.fKind = kCV_Text;
      res.fFlag = 0;
      res.SetText(rec);
      return 0;
    }
    if (!_LegacyCompare(CompareStringQ7(a + 1, c + 1, a[0], c[0], 1), op, &b)) return kOperTextRefused;
    SetBooleanCV(res, b);
    return 0;
  }
  // Unicode operands become legacy texts for the time of the operation.
  champvar tl, tr;
  const champvar* pl = &l;
  const champvar* pr = &r;
  auto toLegacy = [](const champvar& cv, champvar& tmp) {
    char** block = nullptr;
    VStringToQ7TextHandle(cv.GetInline(), &block);
    tmp.fKind = kCV_Text;
    tmp.fFlag = 0;
    ccrecord rec;
    rec.fBlock = block;
    rec.fLength = block ? sWORD(std::min<sLONG>(GetHandleSize(block), kMaxLegacyText)) : 0;
    tmp.SetText(rec);
  };
  if (l.GetKind() == kCV_Unicode) { toLegacy(l, tl); pl = &tl; }
  if (r.GetKind() == kCV_Unicode) { toLegacy(r, tr); pr = &tr; }
  sWORD err = 0;
  if (op == kOpPlus) {
    const void *a, *c;
    sLONG la, lc;
    _Bytes(*pl, &a, &la);
    _Bytes(*pr, &c, &lc);
    ccrecord rec;
    if (!ccrecord_FromConcat(a, c, la, lc, rec)) {
      err = kOperMemoryFull;
    } else {
      res.fKind = kCV_Text;
      res.fFlag = 0;
      res.SetText(rec);
    }
  } else if (_LegacyCompare(relquelq(*pl, *pr), op, &b)) {
    SetBooleanCV(res, b);
  } else {
    err = kOperTextRefused;
  }
  if (pl == &tl) effcv(tl);
  if (pr == &tr) effcv(tr);
  return err;
}

}  // namespace

sWORD OperTexts(champvar& left, champvar& right, uint8_t op, champvar& result, const VOperatorEnvironment& env) {
  if (env.fUnicode || op == kOpModulo) return _UnicodeTexts(left, right, op, result, env);
  return _LegacyTexts(left, right, op, result);
}

sWORD OperTextRepeat(const champvar& text, Real count, uint8_t op, champvar& result, const VOperatorEnvironment& env) {
  if (op != kOpTimes) return kOperKindsRefused;
  const sLONG n = Num2Longint(&count);
  if (text.GetKind() == kCV_Unicode || env.fUnicode) {
    UnitsView v;
    _Units(text, v);
    do_oper_mulunicode(&result, n, reinterpret_cast<const uint16_t*>(v.fUnits), size_t(v.fLength));
    return result.GetKind() == kCV_Unicode ? 0 : kOperMemoryFull;
  }
  const void* bytes;
  sLONG length;
  _Bytes(text, &bytes, &length);
  do_oper_mulquelq(&result, n, static_cast<const uint8_t*>(bytes), length);
  return 0;
}

void do_oper_mulunicode(champvar* result, sLONG count, const uint16_t* chars, size_t length) {
  vkit::VInlineString s;
  s.Init();
  result->fKind = kCV_Unicode;
  result->fFlag = 0;
  if (count > 0 && length > 0 && chars) {
    constexpr size_t kMax = 2147483647;
    size_t n = size_t(count);
    if (n > kMax / length) n = kMax / length;
    // A result too long to keep is refused before anything is allocated.
    if (n * length > vkit::VInlineString::kMaxLength) {
      result->fKind = kCV_Undefined;
      return;
    }
    std::u16string out;
    try {
      out.reserve(n * length);
      for (size_t i = 0; i < n; ++i) out.append(reinterpret_cast<const char16_t*>(chars), length);
    } catch (const std::bad_alloc&) {
      result->fKind = kCV_Undefined;
      return;
    }
    if (!s.FromUniChars(out.data(), vkit::VIndex(out.size()))) {
      result->fKind = kCV_Undefined;
      return;
    }
  }
  result->SetInline(s);
}

void do_oper_mulquelq(champvar* result, sLONG count, const uint8_t* bytes, sLONG length) {
  result->fKind = kCV_Text;
  result->fFlag = 0;
  ccrecord rec;
  if (count > 0 && length > 0 && bytes) {
    if (int64_t(count) * length > kMaxLegacyText) count = kMaxLegacyText / length;
    const sLONG total = count * length;
    if (total > 0 && ccrecord_Allocate(rec, total)) {
      for (sLONG i = 0; i < count; ++i) std::memcpy(*rec.fBlock + i * length, bytes, size_t(length));
      rec.fLength = sWORD(total);
    }
  }
  result->SetText(rec);
}

bool FindWordInText(const vkit::VString& text, const vkit::VString& word, const VOperatorEnvironment& env) {
  if (word.IsEmpty()) return false;
  auto isWordChar = [](UniChar c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0xC0;
  };
  const vkit::VIndex n = text.GetLength();
  vkit::VIndex i = 0;
  while (i < n) {
    while (i < n && !isWordChar(text[i])) ++i;
    const vkit::VIndex start = i;
    while (i < n && isWordChar(text[i])) ++i;
    if (i > start && _Equal(text.GetSubString(start + 1, i - start), word, env)) return true;
  }
  return false;
}

}  // namespace q7
