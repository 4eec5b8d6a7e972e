#include "language/values/arrays/FormattedElements.h"

#include "language/values/arrays/ArrayLayout.h"
#include "language/values/arrays/ArrayStorage.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/dates/DateFormat.h"
#include "language/values/dates/DurationFormat.h"
#include "language/values/legacy/LocalizedTexts.h"
#include "language/values/numbers/NumberFormat.h"
#include "language/values/numbers/NumberText.h"
#include "language/values/pointers/ILanguageContext.h"
#include "platform/pigment/VPicture.h"

namespace q7 {

using namespace vkit;

namespace {

constexpr int kBooleanWordsList = 50;
constexpr int kSizeFormatsList = 852;
constexpr int kBytesFormatItem = 12;
constexpr int kKilobytesFormatItem = 13;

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

// Pictures and BLOBs show their data size: bytes below 10 KB, else kilobytes, each
// through its localized number format.
void _SizeText(VSize size, VString& out) {
  if (size == 0) {
    out = VString("<NULL>");
    return;
  }
  const bool bytes = size < 10240;
  const double shown = double(bytes ? size : size / 1024);
  VString format;
  gs(format, kSizeFormatsList, bytes ? kBytesFormatItem : kKilobytesFormatItem);
  out = VString::FromLongValue(sLONG8(shown));
  TransUsing(out, format, &shown);
}

// Numbers go through the number format engine with their value; other texts through
// the alphanumeric one, after a "|name" format is looked up.
void _ApplyDisplayFormat(VString& text, const VString& format, const NamedFormats* formats, ILanguageContext* context,
                         const double* number) {
  if (format.IsEmpty()) return;
  if (number) {
    TransUsing(text, format, number, formats, context);
    return;
  }
  VString resolved(format);
  if (resolved[0] == '|') {
    if (!formats) return;  // no name can be resolved
    transformat_sub(context, formats, resolved, 5);
  }
  TextTransUsing(text, resolved);
}

}  // namespace

void GetStringFromArrayWithNamedFormats(const champvar& array, sLONG index, VString& out, sWORD dateFormat,
                                        const VString& format, const NamedFormats* formats) {
  GetStringFromArrayWithNamedFormats(array, index, out, dateFormat, format, formats, nullptr);
}

void GetStringFromArrayWithNamedFormats(const champvar& array, sLONG index, VString& out, sWORD dateFormat,
                                        const VString& format, const NamedFormats* formats,
                                        ILanguageContext* context) {
  out.Clear();
  const uint8_t kind = array.fKind;
  if (kind == kCV_ArrayUnicode || kind == kCV_ArrayText || kind == kCV_ArrayStrFix) {
    GetStringFromArray(array, index, out);
    return;
  }
  char** block = array.GetBlock();
  if (!IsArrayKind(kind) || !block || index < 0 || index > array.GetCount()) return;
  switch (kind) {
    case kCV_ArrayReal: {
      const double value = GetRealFromArray(array, index);
      strreel(value, out);
      _ApplyDisplayFormat(out, format, formats, context, &value);
      break;
    }
    case kCV_ArrayShort:
    case kCV_ArrayLong:
    case kCV_ArrayLong8: {
      const sLONG8 value = kind == kCV_ArrayLong8 ? LoadPacked<sLONG8>(ArrayElementPtr(block, kind, 8, index))
                                                  : GetLongFromArray(array, index);
      const double number = double(value);
      out = VString::FromLongValue(value);
      _ApplyDisplayFormat(out, format, formats, context, &number);
      break;
    }
    case kCV_ArrayDate:
      FormatQ7Date(GetDateFromArray(array, index), 0, dateFormat, out);
      _ApplyDisplayFormat(out, format, formats, context, nullptr);
      break;
    case kCV_ArrayTime:
      FormatVDuration(VDuration::Seconds(LoadPacked<sLONG>(ArrayElementPtr(block, kind, 4, index))), dateFormat, out);
      _ApplyDisplayFormat(out, format, formats, context, nullptr);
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
      // Objects and pointers have no text here.
      break;
  }
}

void GetStringFromArrayWithFormat(const champvar& array, sLONG index, VString& out, sWORD dateFormat,
                                  const VString& format, ILanguageContext* context) {
  GetStringFromArrayWithNamedFormats(array, index, out, dateFormat, format,
                                     context ? context->GetNamedFormats() : nullptr, context);
}

}  // namespace q7
