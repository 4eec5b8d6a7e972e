#include "language/values/arrays/FormattedElements.h"

#include "language/values/arrays/ArrayLayout.h"
#include "language/values/arrays/ArrayStorage.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/legacy/LocalizedTexts.h"
#include "platform/pigment/VPicture.h"

namespace q7 {

using namespace vkit;

namespace {

constexpr int kBooleanWordsList = 50;

// Booleans: "yes;no" formats give the two parts, else the localized words.
void _BooleanText(bool value, const VString& format, VString& out) {
  const UniChar* p = format.GetCPointer();
  for (VIndex i = 0; i < format.GetLength(); ++i) {
    if (p[i] == ';') {
      if (value) out.AppendUniChars(p, i);
      else out.AppendUniChars(p + i + 1, format.GetLength() - i - 1);
      return;
    }
  }
  gs(out, kBooleanWordsList, value ? 7 : 8);
}

// Pictures and BLOBs show their data size: bytes below 10 KB, else kilobytes.
void _SizeText(VSize size, VString& out) {
  if (size == 0) {
    out = VString("<NULL>");
    return;
  }
  out = VString::FromLongValue(sLONG8(size < 10240 ? size : size / 1024));
}

}  // namespace

void GetStringFromArrayWithFormat(const champvar& array, sLONG index, VString& out, sWORD dateFormat,
                                  const VString& format, VDBLanguageContext* context) {
  out.Clear();
  const uint8_t kind = array.fKind;
  if (kind == kCV_ArrayUnicode || kind == kCV_ArrayText || kind == kCV_ArrayStrFix) {
    GetStringFromArray(array, index, out);
    return;
  }
  char** block = array.GetBlock();
  if (!IsArrayKind(kind) || !block || index < 0 || index > array.GetCount()) return;
  switch (kind) {
    case kCV_ArrayReal:
      out.FromReal(GetRealFromArray(array, index));
      break;
    case kCV_ArrayShort:
    case kCV_ArrayLong:
      out = VString::FromLongValue(GetLongFromArray(array, index));
      break;
    case kCV_ArrayLong8:
      out = VString::FromLongValue(LoadPacked<sLONG8>(ArrayElementPtr(block, kind, 8, index)));
      break;
    case kCV_ArrayBoolean:
      _BooleanText(GetBoolFromArray(array, index), format, out);
      break;
    case kCV_ArrayPicture: {
      const VPicture* picture = LoadPacked<VPicture*>(ArrayElementPtr(block, kind, ArrayElementSize(kind, block), index));
      _SizeText(picture ? picture->GetDataSize() : 0, out);
      break;
    }
    case kCV_ArrayBlob: {
      const uint8_t* e = ArrayElementPtr(block, kind, kBlobElemSize, index);
      sLONG size = LoadPacked<char**>(e + 4) ? LoadPacked<sLONG>(e) : 0;
      _SizeText(VSize(size > 0 ? size : 0), out);
      break;
    }
    default:
      // Dates and times are formatted by the date layer (dateFormat); objects and
      // pointers have no text here.
      break;
  }
}

}  // namespace q7
