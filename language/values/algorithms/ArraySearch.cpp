#include "language/values/algorithms/ArraySearch.h"

#include <cmath>
#include <memory>

#include "language/values/algorithms/VBooleanArrayHandler.h"
#include "language/values/algorithms/VChampVarArrayHandlerTemplate.h"
#include "language/values/arrays/ArrayLayout.h"
#include "language/values/cell/DataSourceError.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/text/LegacyText.h"
#include "language/values/text/LegacyTextCompare.h"

namespace q7 {

namespace {

// The kind the key takes for an array kind, and its declared length; false for arrays
// that cannot be searched.
bool KeyKindFor(uint8_t arrayKind, uint8_t& kind, sWORD& length) {
  length = 0;
  switch (arrayKind) {
    case kCV_ArrayReal: kind = kCV_Real; return true;
    case kCV_ArrayShort:
    case kCV_ArrayLong: kind = kCV_Long; return true;
    case kCV_ArrayDate: kind = kCV_Date; return true;
    case kCV_ArrayText: kind = kCV_Text; return true;
    case kCV_ArrayStrFix: kind = kCV_StrFix; length = 255; return true;
    case kCV_ArrayBoolean: kind = kCV_Boolean; return true;
    case kCV_ArrayTime: kind = kCV_Time; return true;
    case kCV_ArrayUnicode: kind = kCV_Unicode; return true;
    case kCV_ArrayLegacyPointer: kind = kCV_LegacyPointer; return true;
    case kCV_ArrayPointer: kind = kCV_Pointer; return true;
    default: return false;
  }
}

// The bytes of a legacy text or fixed-length string element (none: count 0).
void MacElementBytes(uint8_t kind, const uint8_t* e, sLONG size, const uint8_t*& bytes, sLONG& count) {
  if (kind == kCV_ArrayText) {
    char** h = LoadCCRecord(e).fBlock;
    bytes = h ? reinterpret_cast<const uint8_t*>(*h) : nullptr;
    count = h ? GetHandleSize(h) : 0;
  } else {
    bytes = e + 1;
    count = std::min<sLONG>(e[0], size - 1);
  }
}

// The sequential like-search of legacy text and fixed-length string arrays.
sLONG FindMacText(const champvar& array, const uint8_t* key, sLONG keyLength, sLONG start, sLONG* count) {
  const uint8_t kind = array.GetKind();
  char** block = array.GetBlock();
  const sLONG size = ArrayElementSize(kind, block);
  sLONG first = -1;
  if (!block || size <= 0) return -1;
  for (sLONG i = start; i <= array.GetCount(); ++i) {
    const uint8_t* bytes;
    sLONG n;
    MacElementBytes(kind, ArrayElementPtr(block, kind, size, i), size, bytes, n);
    bool match = n == 0 ? keyLength == 0 : keyLength > 0 && CompareStringQ7(bytes, key, n, keyLength, 1) == kQ7Equal;
    if (!match) continue;
    if (first < 0) {
      first = i;
      if (!count) break;
    }
    if (count) ++*count;
  }
  return first;
}

// The context's collator, or (without context) one of the root locale.
const vkit::VCollator* CollatorOf(ILanguageContext* context) {
  if (context && context->GetCollator()) return context->GetCollator();
  static const vkit::VRefPtr<vkit::VCollator> sRoot(vkit::VCollator::Create(""), true);
  return sRoot.Get();
}

std::unique_ptr<VChampVarArrayHandler> MakeHandler(const champvar& array, bool sorted, bool ascending,
                                                   ILanguageContext* context) {
  const sLONG n = array.GetCount();
  const uint8_t* e0 = reinterpret_cast<const uint8_t*>(*array.GetBlock());
  const vkit::VCollator* collator = CollatorOf(context);
  switch (array.GetKind()) {
#define Q7_HANDLER(K, A) \
  case K: return std::make_unique<VChampVarArrayHandlerTemplate<A>>(sorted, ascending, n, e0, context, collator);
    Q7_HANDLER(kCV_ArrayReal, VRealArrayAccessor)
    Q7_HANDLER(kCV_ArrayShort, VIntegerArrayAccessor)
    Q7_HANDLER(kCV_ArrayLong, VLongArrayAccessor)
    Q7_HANDLER(kCV_ArrayTime, VTimeArrayAccessor)
    Q7_HANDLER(kCV_ArrayDate, VDateArrayAccessor)
    Q7_HANDLER(kCV_ArrayUnicode, VStringArrayAccessor)
    Q7_HANDLER(kCV_ArrayLegacyPointer, VPointerArrayAccessor)
    Q7_HANDLER(kCV_ArrayPointer, VQ7PointerArrayAccessor)
#undef Q7_HANDLER
    case kCV_ArrayBoolean: return std::make_unique<VBooleanArrayHandler>(sorted, ascending, n, e0, context);
    default: return nullptr;
  }
}

bool HasWildcard(const champvar& key, ILanguageContext* context) {
  const vkit::VCollator* collator = CollatorOf(context);
  const vkit::UniChar wild = collator ? collator->GetWildChar() : vkit::UniChar('@');
  vkit::VInlineString s = key.GetInline();
  for (sLONG i = 0; s.fString && i < s.fLength; ++i)
    if (s.fString[i] == wild) return true;
  return false;
}

}  // namespace

int FindCVInArray(const champvar& array, const champvar& value, sLONG start, sLONG& foundIndex, sLONG* count,
                  ILanguageContext* context, bool sorted, bool ascending, bool* found) {
  foundIndex = -1;
  if (count) *count = 0;
  if (found) *found = false;
  if (start < 0) return kDS_OutOfRange;
  uint8_t keyKind;
  sWORD keyLength;
  if (!IsArrayKind(array.GetKind()) || !KeyKindFor(array.GetKind(), keyKind, keyLength)) return kDS_WrongKind;
  champvar key;
  BuildEmptyCV(keyKind, keyLength, key);
  if (!copycv_adjustetype(value, key, true, true)) {
    effcv(key);
    return kDS_WrongKind;
  }
  const sLONG n = array.GetCount();
  if (!array.GetBlock() || n < 0) {
    effcv(key);
    return kDS_OK;
  }
  if (start > n + 1) start = n + 1;

  if (keyKind == kCV_Text || keyKind == kCV_StrFix) {
    const uint8_t* bytes = keyKind == kCV_Text ? reinterpret_cast<const uint8_t*>(key.GetText().GetBytes())
                                               : key.FixPString() + 1;
    const sLONG length = keyKind == kCV_Text ? key.GetText().GetByteCount() : key.FixPString()[0];
    foundIndex = FindMacText(array, bytes, length, start, count);
    if (found) *found = foundIndex >= 0;
  } else {
    if (keyKind == kCV_Unicode && sorted && HasWildcard(key, context)) sorted = false;
    std::unique_ptr<VChampVarArrayHandler> handler = MakeHandler(array, sorted, ascending, context);
    sLONG index = -1;
    bool ok = handler && handler->FindInArray(key, start, index, count);
    if (found) *found = ok;
    foundIndex = ok || found ? index : -1;
  }
  effcv(key);
  return kDS_OK;
}

namespace {

template <class T, class Match>
sLONG ScanArray(const champvar& array, sLONG start, Match match) {
  const sLONG size = sLONG(sizeof(T));
  char** block = array.GetBlock();
  if (!block || ArrayElementSize(array.GetKind(), block) != size) return -1;
  for (sLONG i = std::max<sLONG>(start, 1); i <= array.GetCount(); ++i)
    if (match(LoadPacked<T>(ArrayElementPtr(block, array.GetKind(), size, i)))) return i;
  return -1;
}

sLONG TruncToLong(Real v) {
  if (!(v >= -2147483648.0 && v < 2147483648.0)) return sLONG(0x80000000u);
  return sLONG(std::trunc(v));
}

}  // namespace

sLONG FindLongInArray(const champvar& array, sLONG value, sLONG start) {
  switch (array.GetKind()) {
    case kCV_ArrayLong: return ScanArray<sLONG>(array, start, [&](sLONG e) { return e == value; });
    case kCV_ArrayReal: return ScanArray<Real>(array, start, [&](Real e) { return e == Real(value); });
    case kCV_ArrayShort: return ScanArray<sWORD>(array, start, [&](sWORD e) { return e == sWORD(uint16_t(value)); });
    default: return -1;
  }
}

sLONG FindShortInArray(const champvar& array, sWORD value, sLONG start) {
  switch (array.GetKind()) {
    case kCV_ArrayShort: return ScanArray<sWORD>(array, start, [&](sWORD e) { return e == value; });
    case kCV_ArrayLong: return ScanArray<sLONG>(array, start, [&](sLONG e) { return e == value; });
    case kCV_ArrayReal: return ScanArray<Real>(array, start, [&](Real e) { return e == Real(value); });
    default: return -1;
  }
}

sLONG FindRealInArray(const champvar& array, Real value, sLONG start) {
  const sLONG asLong = TruncToLong(value);
  switch (array.GetKind()) {
    case kCV_ArrayReal: return ScanArray<Real>(array, start, [&](Real e) { return e == value; });
    case kCV_ArrayLong: return ScanArray<sLONG>(array, start, [&](sLONG e) { return e == asLong; });
    case kCV_ArrayShort: return ScanArray<sWORD>(array, start, [&](sWORD e) { return e == sWORD(uint16_t(asLong)); });
    default: return -1;
  }
}

sLONG FindStringInArray(const champvar& array, const uint8_t* pascalText, sLONG start, ILanguageContext* context) {
  switch (array.GetKind()) {
    case kCV_ArrayText:
    case kCV_ArrayStrFix:
      return FindMacText(array, pascalText + 1, pascalText[0], std::max<sLONG>(start, 1), nullptr);
    case kCV_ArrayUnicode: return FindStringInArray(array, MacPStringToVString(pascalText), start, context);
    default: return -1;
  }
}

sLONG FindStringInArray(const champvar& array, const vkit::VString& text, sLONG start, ILanguageContext* context) {
  switch (array.GetKind()) {
    case kCV_ArrayUnicode: {
      champvar key;
      if (VStringToCV(text, key) != kDS_OK) return -1;
      sLONG index = -1;
      FindCVInArray(array, key, start, index, nullptr, context, false, true, nullptr);
      effcv(key);
      return index;
    }
    case kCV_ArrayText:
    case kCV_ArrayStrFix: {
      uint8_t p[256];
      VStringToMacPString(text, p, 256);
      return FindStringInArray(array, p, start, context);
    }
    default: return -1;
  }
}

}  // namespace q7
