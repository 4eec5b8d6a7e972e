#include "language/values/forms/VJSONWriterQ7.h"

#include "language/values/arrays/ArrayStorage.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/forms/JSONValues.h"
#include "language/values/pointers/ILanguageContext.h"
#include "language/values/pointers/VQ7Pointer.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/json/VJSONArray.h"
#include "platform/bedrock/json/VJSONObject.h"

namespace q7 {

namespace {

constexpr vkit::VError kErrNoText = vkit::VKIT_ERROR(3);
constexpr vkit::VError kErrUnreadable = vkit::VKIT_ERROR(100);
constexpr vkit::VError kErrJoin = vkit::VKIT_ERROR(107);

bool IsStringifiedArrayKind(uint8_t kind) {
  switch (kind) {
    case kCV_ArrayReal:
    case kCV_ArrayShort:
    case kCV_ArrayLong:
    case kCV_ArrayDate:
    case kCV_ArrayText:
    case kCV_ArrayLegacyPointer:
    case kCV_ArrayStrFix:
    case kCV_ArrayBoolean:
    case kCV_ArrayTime:
    case kCV_ArrayUnicode:
    case kCV_ArrayObject:
    case kCV_ArrayPointer: return true;
    default: return false;
  }
}

}  // namespace

vkit::VError VJSONWriterQ7::StringifyCV(const champvar& cv, vkit::VString& out) {
  out.Clear();
  if (IsStringifiedArrayKind(cv.GetKind())) return _Array(cv, out);
  return _Scalar(cv, out);
}

vkit::VError VJSONWriterQ7::_Scalar(const champvar& cv, vkit::VString& out) {
  std::u16string text;
  switch (cv.GetKind()) {
    case kCV_Null: out = vkit::VJSONValue::sNullString; return vkit::VE_OK;
    case kCV_Boolean: out = cv.GetBool() ? vkit::VJSONValue::sTrueString : vkit::VJSONValue::sFalseString; return vkit::VE_OK;
    case kCV_String:
    case kCV_Text:
    case kCV_StrFix:
    case kCV_Unicode: {
      vkit::VString s;
      if (cv.GetKind() == kCV_Unicode) s = cv.GetInline().ToString();
      else if (!CVToString(cv, s)) return kErrUnreadable;
      AppendString(s.View(), text);
      break;
    }
    case kCV_Real: AppendNumber(cv.GetReal(), text); break;
    case kCV_Short: out.AppendLong(cv.GetShort()); return vkit::VE_OK;
    case kCV_Long: out.AppendLong(cv.GetLong()); return vkit::VE_OK;
    case kCV_Long8: out.AppendLong8(cv.GetLong8()); return vkit::VE_OK;
    case kCV_Time: out.AppendLong8(sLONG8(cv.GetLong()) * 1000); return vkit::VE_OK;
    case kCV_Date: {
      bool local = fContext ? fContext->IsLocalDates() : true;
      AppendString(DateToJSONText(cv.GetDate(), local).View(), text);
      break;
    }
    case kCV_Object:
      if (!cv.GetObject()) {
        out = vkit::VJSONValue::sUndefinedString;
        return vkit::VE_OK;
      }
      return StringifyObject(cv.GetObject(), out);
    case kCV_Collection:
      if (!cv.GetCollection()) {
        out = vkit::VJSONValue::sUndefinedString;
        return vkit::VE_OK;
      }
      return StringifyArray(cv.GetCollection(), out);
    case kCV_Pointer:
    case kCV_LegacyPointer: {
      vkit::VJSONValue v;
      CVToVJSONValue(cv, v, fContext ? fContext->IsLocalDates() : true);
      return StringifyValue(v, out);
    }
    default: return vkit::ThrowError(kErrNoText);
  }
  out = vkit::VString(text.data(), vkit::VIndex(text.size()));
  return vkit::VE_OK;
}

vkit::VError VJSONWriterQ7::_Array(const champvar& cv, vkit::VString& out) {
  sLONG n = std::max<sLONG>(cv.GetCount(), 0);
  if (n == 0) {
    out = "[]";
    return vkit::VE_OK;
  }
  uint8_t kind = cv.GetKind();
  bool local = fContext ? fContext->IsLocalDates() : true;
  std::vector<vkit::VString> texts;
  texts.reserve(size_t(n));
  vkit::VError err = vkit::VE_OK;
  IncrementLevel();
  for (sLONG i = 1; i <= n && err == vkit::VE_OK; ++i) {
    vkit::VString text;
    if (kind == kCV_ArrayText || kind == kCV_ArrayStrFix) {
      vkit::VString s;
      if (GetStringFromArray(cv, i, s) != kDS_OK) {
        err = kErrUnreadable;
        break;
      }
      std::u16string quoted;
      AppendString(s.View(), quoted);
      text = vkit::VString(quoted.data(), vkit::VIndex(quoted.size()));
    } else {
      champvar element;
      bool owned = false;
      if (GetArrayCVElem(cv, i, -1, element, owned) != kDS_OK) {
        err = kErrUnreadable;
        break;
      }
      if (element.GetKind() == kCV_Object && !element.GetObject()) {
        // A missing object inside an array is written null, as the toolbox writes an
        // undefined element, so that the text stays JSON.
        text = vkit::VJSONValue::sNullString;
      } else if (element.GetKind() == kCV_Date) {
        std::u16string quoted;
        AppendString(DateToJSONText(element.GetDate(), local).View(), quoted);
        text = vkit::VString(quoted.data(), vkit::VIndex(quoted.size()));
      } else {
        err = _Scalar(element, text);
      }
      if (owned) DisposeCV(element);
      if (err != vkit::VE_OK) break;
    }
    InsertIndentString(text);
    if (i == 1) text.Insert(vkit::VString("["), 1);
    if (i == n) {
      AppendIndentString(text);
      text.AppendChar(']');
    }
    texts.push_back(std::move(text));
  }
  DecrementLevel();
  if (err != vkit::VE_OK) return err;
  try {
    for (size_t i = 0; i < texts.size(); ++i) {
      if (i) out.AppendChar(',');
      out += texts[i];
    }
  } catch (const std::bad_alloc&) {
    out.Clear();
    return vkit::ThrowError(kErrJoin);
  }
  return vkit::VE_OK;
}

}  // namespace q7
