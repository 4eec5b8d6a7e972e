#include "language/values/forms/ValueDisplay.h"

#include "language/values/arrays/ArrayStorage.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/dates/DateFormat.h"
#include "language/values/dates/DurationFormat.h"
#include "language/values/legacy/LocalizedTexts.h"
#include "language/values/numbers/NumberFormat.h"
#include "language/values/numbers/NumberText.h"
#include "language/values/pointers/PointerRecord.h"
#include "language/values/runtime/CommandNames.h"
#include "language/values/runtime/MacHandles.h"
#include "language/values/pointers/VQ7Pointer.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/json/VJSONObject.h"
#include "platform/bedrock/json/VJSONWriter.h"
#include "platform/bedrock/time/VDuration.h"
#include "platform/pigment/VPicture.h"

namespace q7 {

using vkit::VString;

namespace {

// Localized lists: list 50 for the value words, 852 for the debugger's pieces, 22 for
// the kind names.
constexpr int kListValueWords = 50;
constexpr int kListDebugTexts = 852;
constexpr int kListKindNames = 22;

VString Localized(int list, int item) {
  VString s;
  gs(s, list, item);
  return s;
}

void Quote(VString& text) {
  VString quoted("\"");
  quoted.AppendString(text).AppendChar('"');
  text = quoted;
}

void IntegerText(sLONG v, bool hex, VString& out) {
  if (hex) {
    out.FromHexLong(uint32_t(v));
  } else {
    out.FromLong(v);
  }
}

// A scalar cell; arrays and BLOB bytes are handled by the caller.
void ScalarText(const champvar& cv, VString& out, unsigned flags, ILanguageContext* context) {
  switch (cv.fKind) {
    case kCV_String:
    case kCV_Text:
    case kCV_StrFix:
    case kCV_Unicode:
      CVToString(cv, out);
      if (flags & kShowQuotes) Quote(out);
      break;
    case kCV_Real: strreel(cv.GetReal(), out); break;
    case kCV_LegacyPicture:
    case kCV_Picture: MemSizeToString(cv.GetPicture() ? cv.GetPicture()->GetDataSize() : 0, out); break;
    case kCV_Date: FormatQ7Date(cv.GetDate(), 0, 4, out); break;
    case kCV_Undefined: out = Localized(kListValueWords, 9); break;
    case kCV_Boolean: out = Localized(kListValueWords, cv.GetBool() ? 7 : 8); break;
    case kCV_Short: IntegerText(cv.GetShort(), flags & kShowHex, out); break;
    case kCV_Long: IntegerText(cv.GetLong(), flags & kShowHex, out); break;
    case kCV_Time: FormatVDuration(vkit::VDuration(sLONG8(cv.GetLong()) * 1000), 1, out); break;
    case kCV_LegacyPointer: {
      char** rec = cv.GetRecordBlock();
      wPointerToString(rec ? *rec : nullptr, out, context);
      break;
    }
    case kCV_Long8: out.FromLong8(cv.GetLong8()); break;
    case kCV_Object:
      GetJSONValueDescription(vkit::VJSONValue(cv.GetObject()), !(flags & kShowQuotes), out);
      break;
    case kCV_Collection:
      GetJSONValueDescription(vkit::VJSONValue(cv.GetCollection()), !(flags & kShowQuotes), out);
      break;
    case kCV_Pointer: VQ7Pointer::ToString(VQ7Pointer::FromCell(cv), context, out); break;
    case kCV_Null: out = VString("null"); break;
    default: break;
  }
}

void WholeArrayText(const champvar& cv, VString& out, unsigned flags) {
  sLONG count = GetArraySize(cv);
  if (cv.fKind == kCV_Array2D) {
    out.FromLong(count);
    out.AppendString(VString(" x "));
    sLONG columns = 0;
    if (count >= 1) {
      champvar row;
      bool owned = false;
      if (GetArrayCVElem(cv, 1, -1, row, owned) == 0) columns = GetArraySize(row);
    }
    out.AppendLong(columns);
  } else {
    out.FromLong(count);
  }
  out.AppendString(Localized(kListDebugTexts, 4));
  if (flags & kShowCurrent) {
    VString framed = VString::FromLongValue(GetArrayCurrentIndex(cv));
    framed.AppendString(VString(" (")).AppendString(out).AppendChar(')');
    out = framed;
  }
}

void ElementText(const champvar& cv, sLONG index, VString& out, unsigned flags, ILanguageContext* context) {
  switch (cv.fKind) {
    case kCV_ArrayText:
    case kCV_ArrayStrFix:
    case kCV_ArrayUnicode:
      GetStringFromArray(cv, index, out);
      if (flags & kShowQuotes) Quote(out);
      return;
    case kCV_Array2D: {
      champvar row;
      bool owned = false;
      if (GetArrayCVElem(cv, index, -1, row, owned) == 0) wChampVarToString(row, kWholeArray, out, flags & ~kShowKindName, context);
      return;
    }
    default: break;
  }
  champvar element;
  bool owned = false;
  if (GetArrayCVElem(cv, index, -1, element, owned) != 0) return;
  if (element.fKind == kCV_Blob) {
    char** block = element.GetBlobBlock();
    MemSizeToString(block ? uint64_t(GetHandleSize(block)) : 0, out);
  } else {
    ScalarText(element, out, flags, context);
  }
  if (owned) DisposeCV(element);
}

}  // namespace

void wChampVarToString(const champvar& cv, sLONG index, VString& out, unsigned flags, ILanguageContext* context) {
  out.Clear();
  uint8_t kind = cv.fKind;
  if (IsArrayKind(kind)) {
    sLONG count = GetArraySize(cv);
    if (index == kCurrentElementNumber) {
      out.FromLong(GetArrayCurrentIndex(cv));
    } else if (index == kWholeArray) {
      WholeArrayText(cv, out, flags);
    } else if (index >= 0 && index <= count) {
      ElementText(cv, index, out, flags, context);
    }
  } else if (kind == kCV_Blob) {
    sLONG size = cv.GetBlobSize();
    char** block = cv.GetBlobBlock();
    if (index < 0) {
      MemSizeToString(uint64_t(size < 0 ? 0 : size), out);
    } else if (block && index < size && index < GetHandleSize(block)) {
      IntegerText(uint8_t((*block)[index]), flags & kShowHex, out);
    }
  } else {
    ScalarText(cv, out, flags, context);
  }
  if (flags & kShowKindName) {
    sLONG length = kind == kCV_String ? 255 : kind == kCV_StrFix ? cv.GetFixLength() - 1 : 0;
    VString named;
    TypeKindToString(kind, length, named);
    named.AppendString(Localized(kListDebugTexts, 10)).AppendString(out);
    out = named;
  }
}

void TypeKindToString(uint8_t kind, sLONG length, VString& out) {
  out.Clear();
  int item = 0;
  sLONG command = 0;
  switch (kind) {
    case kCV_String: case kCV_StrFix: item = 19; break;
    case kCV_Real: case 28: item = 20; break;
    case kCV_Date: item = 21; break;
    case kCV_Text: case kCV_Unicode: item = 22; break;
    case kCV_LegacyPicture: case kCV_Picture: item = 23; break;
    case 7: item = 24; break;
    case kCV_Short: item = 33; break;
    case kCV_Long: item = 34; break;
    case kCV_Time: item = 37; break;
    case kCV_Boolean: item = 38; break;
    case kCV_Long8: item = 40; break;
    case kCV_Blob: item = 41; break;
    case kCV_Object: item = 42; break;
    case kCV_Collection: item = 43; break;
    case kCV_Undefined: out = Localized(kListValueWords, 9); break;
    case kCV_LegacyPointer: case kCV_Pointer: out = Localized(kListDebugTexts, 11); break;
    case kCV_Null: out = VString("null"); break;
    case kCV_ArrayReal: case 29: command = 219; break;
    case kCV_ArrayShort: command = 220; break;
    case kCV_ArrayLong: case kCV_ArrayLong8: command = 221; break;
    case kCV_ArrayDate: command = 224; break;
    case kCV_ArrayText: case kCV_ArrayUnicode: command = 222; break;
    case kCV_ArrayPicture: command = 279; break;
    case kCV_ArrayLegacyPointer: case kCV_ArrayPointer: command = 280; break;
    case kCV_ArrayStrFix: command = 218; break;
    case kCV_ArrayBoolean: command = 223; break;
    case kCV_ArrayBlob: command = 1222; break;
    case kCV_ArrayTime: command = 1223; break;
    case kCV_ArrayObject: command = 1221; break;
    default: break;
  }
  if (item) out = Localized(kListKindNames, item);
  if (command) {
    GetLanguageCommandName(command, out);
  }
  if (kind == kCV_String || kind == kCV_ArrayStrFix || kind == kCV_StrFix) {
    out.AppendChar('(').AppendLong(length).AppendChar(')');
  }
}

void MemSizeToString(uint64_t size, VString& out) {
  bool kilo = size >= 10240;
  double value = double(kilo ? size / 1024 : size);
  out = VString::FromLongValue(sLONG8(kilo ? size / 1024 : size));
  TransUsing(out, Localized(kListDebugTexts, kilo ? 13 : 12), &value);
}

void wPointerToString(const void* legacyPointer, VString& out, ILanguageContext* context) {
  out.Clear();
  if (!legacyPointer || IsPointerNull(legacyPointer)) {
    VQ7Pointer::ToString(nullptr, context, out);
    return;
  }
  vkit::VRefPtr<VQ7Pointer> pointer = vkit::AdoptRef(VQ7Pointer::CreateFromLegacy(legacyPointer));
  VQ7Pointer::ToString(pointer.Get(), context, out);
}

void GetJSONValueDescription(const vkit::VJSONValue& value, bool compact, VString& out) {
  out.Clear();
  vkit::StErrorContextInstaller errors(false, true);
  if (value.IsObject() && !compact) {
    value.GetObject()->GetDescription(out);
  } else if (!value.IsUndefined()) {
    vkit::VJSONWriter writer(compact ? vkit::uLONG(0) : vkit::uLONG(vkit::kJSONWriterPrettyPrint));
    writer.StringifyValue(value, out);
  } else if (!compact) {
    out = VString("undefined");
  }
  if (vkit::VErrorBase* error = errors.GetContext()->GetLastError()) {
    VString description;
    error->GetErrorDescription(description);
    out = Localized(kListDebugTexts, 2);
    out.AppendString(description);
  }
}

}  // namespace q7
