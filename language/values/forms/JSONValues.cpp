#include "language/values/forms/JSONValues.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "language/values/arrays/ArrayStorage.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CCRecord.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/pointers/PointerRecord.h"
#include "language/values/pointers/VQ7Pointer.h"
#include "language/values/runtime/MacHandles.h"
#include "language/values/text/LegacyText.h"
#include "platform/bedrock/json/VJSONArray.h"
#include "platform/bedrock/json/VJSONObject.h"
#include "platform/bedrock/time/VTime.h"
#include "platform/pigment/VPicture.h"

namespace q7 {

namespace {

// The one-dimensional array kinds that have a JSON form (a JSON array).
bool HasJSONArrayForm(uint8_t kind) {
  switch (kind) {
    case kCV_ArrayReal:
    case kCV_ArrayShort:
    case kCV_ArrayLong:
    case kCV_ArrayDate:
    case kCV_ArrayText:
    case kCV_ArrayPicture:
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

// Truncation toward zero with defined results outside the range: NaN gives 0, the
// rest saturates to the 64-bit range.
sLONG8 TruncToLong8(Real n) {
  if (std::isnan(n)) return 0;
  if (n >= 9223372036854775807.0) return std::numeric_limits<sLONG8>::max();
  if (n <= -9223372036854775808.0) return std::numeric_limits<sLONG8>::min();
  return sLONG8(n);
}

sLONG TimeFromMilliseconds(Real ms) {
  Real s = ms / 1000;
  if (std::isnan(s) || s < -2147483648.0 || s > 2147483647.0) return 0;
  return sLONG(s);
}

vkit::VJSONValue LegacyPointerObject(const void* record) {
  vkit::VJSONObject* o = VQ7Pointer::CreateJSONObject(record);
  vkit::VJSONValue v(o);
  o->Release();
  return v;
}

// One element of a language array as a JSON value; false when it cannot be read.
bool ElementToJSON(const champvar& array, sLONG i, bool localDates, vkit::VJSONValue& out) {
  uint8_t kind = array.GetKind();
  if (kind == kCV_ArrayText || kind == kCV_ArrayStrFix) {
    vkit::VString text;
    if (GetStringFromArray(array, i, text) != kDS_OK) return false;
    out.SetString(text);
    return true;
  }
  champvar element;
  bool owned = false;
  if (GetArrayCVElem(array, i, -1, element, owned) != kDS_OK) return false;
  if (kind == kCV_ArrayPicture) {
    out.SetNull();  // pictures have no JSON object of the toolbox yet
  } else if (element.GetKind() == kCV_Pointer && !element.GetPointer()) {
    out.SetObject(nullptr);
  } else if (element.GetKind() == kCV_Object && !element.GetObject()) {
    out.SetObject(nullptr);
  } else if (CVToVJSONValue(element, out, localDates) != 0) {
    if (owned) DisposeCV(element);
    return false;
  }
  if (owned) DisposeCV(element);
  return true;
}

int ArrayToJSON(const champvar& cv, vkit::VJSONValue& value, bool localDates) {
  sLONG n = std::max<sLONG>(cv.GetCount(), 0);
  vkit::VRefPtr<vkit::VJSONArray> array = vkit::AdoptRef(new vkit::VJSONArray);
  value.SetArray(array.Get());
  if (!array->Resize(n)) return kDS_MemoryFull;
  for (sLONG i = 1; i <= n; ++i) {
    vkit::VJSONValue element;
    if (!ElementToJSON(cv, i, localDates, element)) return kDS_MemoryFull;
    array->SetNth(i, element);
  }
  return kDS_OK;
}

int JSONToArray(const vkit::VJSONValue& value, champvar& cv, bool localDates) {
  sLONG n = std::max<sLONG>(cv.GetCount(), 0);
  int err = n > 0 ? DeleteArrayElems(cv, 1, n) : kDS_OK;
  const vkit::VJSONArray* array = value.GetArray();
  if (err != kDS_OK || !array || array->IsEmpty()) return err;
  sLONG k = sLONG(array->GetCount());
  if ((err = InsertArrayElems(cv, 1, k)) != kDS_OK) return err;
  uint8_t arrayKind = cv.GetKind();
  uint8_t elementKind = GuessBestArrayElementKind(arrayKind);
  for (sLONG i = 1; i <= k; ++i) {
    const vkit::VJSONValue& e = array->GetAt(i - 1);
    if (arrayKind == kCV_ArrayText || arrayKind == kCV_ArrayStrFix) {
      if (!SetStringInArray(cv, i, e.GetString())) return kDS_MemoryFull;
      continue;
    }
    if (arrayKind == kCV_ArrayPicture) continue;  // no picture object: the element stays empty
    champvar element;
    BuildEmptyCV(elementKind, 0, element);
    if (VJSONValueToCV(e, element, localDates) != kDS_OK) {
      effcv(element);
      continue;
    }
    if (SetArrayCVElem(cv, i, -1, element, kSetHandOver) != kDS_OK) effcv(element);
  }
  return kDS_OK;
}

}  // namespace

uint8_t JSONTypeToQ7Kind(vkit::JSONType type) {
  switch (type) {
    case vkit::JSON_null: return kCV_Null;
    case vkit::JSON_false:
    case vkit::JSON_true: return kCV_Boolean;
    case vkit::JSON_string: return kCV_Text;
    case vkit::JSON_number: return kCV_Real;
    case vkit::JSON_object: return kCV_Object;
    case vkit::JSON_array: return kCV_Collection;
    default: return kCV_Undefined;
  }
}

vkit::VString DateToJSONText(const datum& date, bool localDates) {
  vkit::VTime t;
  bool ok = localDates ? t.FromLocalTime(date.year, date.month, date.day) : t.FromUTCTime(date.year, date.month, date.day);
  vkit::VString text;
  if (ok) t.GetJSONString(text, 0);
  return text;
}

datum JSONTextToDate(const vkit::VString& text, bool localDates) {
  vkit::VTime t;
  datum d{0, 0, 0};
  if (text.IsEmpty() || !t.FromJSONString(text)) return d;
  if (localDates) t.GetLocalDate(d.year, d.month, d.day);
  else t.GetUTCDate(d.year, d.month, d.day);
  return d;
}

int CVToVJSONValue(const champvar& cv, vkit::VJSONValue& value, bool localDates, uint8_t* outKind) {
  uint8_t kind = cv.GetKind();
  if (outKind) *outKind = kind;
  switch (kind) {
    case kCV_String:
    case kCV_Text:
    case kCV_StrFix: {
      vkit::VString text;
      if (!CVToString(cv, text)) return kDS_MemoryFull;
      value.SetString(text);
      return kDS_OK;
    }
    case kCV_Unicode: value.SetString(cv.GetInline().ToString()); return kDS_OK;
    case kCV_Real: value.SetNumber(cv.GetReal()); return kDS_OK;
    case kCV_Short: value.SetNumber(cv.GetShort()); return kDS_OK;
    case kCV_Long: value.SetNumber(cv.GetLong()); return kDS_OK;
    case kCV_Long8: value.SetNumber(Real(cv.GetLong8())); return kDS_OK;
    case kCV_Time: value.SetNumber(Real(cv.GetLong()) * 1000); return kDS_OK;
    case kCV_Date: value.SetString(DateToJSONText(cv.GetDate(), localDates)); return kDS_OK;
    case kCV_Boolean: value.SetBool(cv.GetBool()); return kDS_OK;
    case kCV_Undefined: value.SetUndefined(); return kDS_OK;
    case kCV_Null: value.SetNull(); return kDS_OK;
    case kCV_Picture: return kDS_NotAvailable;  // the toolbox has no picture object yet
    case kCV_LegacyPointer: {
      char** h = cv.GetRecordBlock();
      value = LegacyPointerObject(h ? *h : nullptr);
      return kDS_OK;
    }
    case kCV_Object: value.SetObject(cv.GetObject()); return kDS_OK;
    case kCV_Collection: value.SetArray(cv.GetCollection()); return kDS_OK;
    case kCV_Pointer: {
      const VQ7Pointer* p = VQ7Pointer::FromCell(cv);
      if (!p) {
        value.SetObject(nullptr);
        return kDS_OK;
      }
      vkit::VJSONObject* o = p->CreateJSONObject();
      value.SetObject(o);
      o->Release();
      return kDS_OK;
    }
    default: return HasJSONArrayForm(kind) ? ArrayToJSON(cv, value, localDates) : kDS_WrongKind;
  }
}

void VJSONValueToCV_uninitialized(const vkit::VJSONValue& value, champvar& cv) {
  switch (value.GetType()) {
    case vkit::JSON_null: BuildEmptyCV(kCV_Null, 0, cv); break;
    case vkit::JSON_false:
    case vkit::JSON_true:
      BuildEmptyCV(kCV_Boolean, 0, cv);
      cv.SetBool(value.IsTrue());
      break;
    case vkit::JSON_string: VStringToCV(value.GetString(), cv); break;
    case vkit::JSON_number:
      BuildEmptyCV(kCV_Real, 0, cv);
      cv.SetReal(value.GetNumber());
      break;
    case vkit::JSON_object: {
      vkit::VJSONObject* o = value.GetObject();
      if (const VQ7Pointer* p = VQ7Pointer::CastJSONObject(o)) {
        BuildEmptyCV(kCV_Pointer, 0, cv);
        p->Retain();
        cv.SetPointer(p);
      } else {
        BuildEmptyCV(kCV_Object, 0, cv);
        if (o) o->Retain();
        cv.SetObject(o);
      }
      break;
    }
    case vkit::JSON_array: {
      BuildEmptyCV(kCV_Collection, 0, cv);
      vkit::VJSONArray* a = value.GetArray();
      if (a) a->Retain();
      cv.SetCollection(a);
      break;
    }
    case vkit::JSON_undefined: BuildEmptyCV(kCV_Undefined, 0, cv); break;
    default: break;
  }
}

int VJSONValueToCV(const vkit::VJSONValue& value, champvar& cv, bool localDates, bool* outDetached) {
  bool detached = false;
  int err = kDS_OK;
  uint8_t kind = cv.GetKind();
  switch (kind) {
    case kCV_Undefined:
      VJSONValueToCV_uninitialized(value, cv);
      detached = true;
      break;
    case kCV_String: VStringToMacPString(value.GetString(), cv.PString(), 256); break;
    case kCV_StrFix: {
      sWORD length = std::clamp<sWORD>(cv.GetFixLength(), 0, 255);
      VStringToMacPString(value.GetString(), cv.FixPString(), length + 1);
      break;
    }
    case kCV_Text: {
      char** h = nullptr;
      VStringToQ7TextHandle(value.GetString(), &h);
      ccrecord r;
      ccrecord_FromHandle(h, r);
      cv.SetText(r);
      detached = true;
      break;
    }
    case kCV_Unicode:
      VStringToCV(value.GetString(), cv);
      detached = true;
      break;
    case kCV_Real: cv.SetReal(value.GetNumber()); break;
    case kCV_Boolean: cv.SetBool(value.GetBool()); break;
    case kCV_Short: cv.SetShort(sWORD(uint16_t(TruncToLong8(value.GetNumber())))); break;
    case kCV_Long: cv.SetLong(sLONG(uint32_t(TruncToLong8(value.GetNumber())))); break;
    case kCV_Long8: cv.SetLong8(TruncToLong8(value.GetNumber())); break;
    case kCV_Time: cv.SetLong(TimeFromMilliseconds(value.GetNumber())); break;
    case kCV_Date: cv.SetDate(JSONTextToDate(value.GetString(), localDates)); break;
    case kCV_Picture:
      if (value.IsNull() || value.IsUndefined()) {
        delete cv.GetPicture();
        cv.SetPicture(nullptr);
      } else {
        err = kDS_WrongKind;
      }
      break;
    case kCV_LegacyPointer: {
      char** h = nullptr;
      if (const VQ7Pointer* p = VQ7Pointer::CastJSONObject(value.GetObject())) {
        if ((h = nouvhandle(kLegacyPointerRecordSize, 0))) p->GetLegacyPointer(*h);
      }
      cv.SetRecordBlock(h);
      detached = true;
      break;
    }
    case kCV_Object: {
      vkit::VJSONObject* o = value.GetObject();
      if (o) o->Retain();
      cv.SetObject(o);
      detached = true;
      break;
    }
    case kCV_Pointer: {
      const VQ7Pointer* p = VQ7Pointer::CastJSONObject(value.GetObject());
      if (p) p->Retain();
      cv.SetPointer(p);
      detached = true;
      break;
    }
    case kCV_Collection: {
      vkit::VJSONArray* a = value.GetArray();
      if (a) a->Retain();
      cv.SetCollection(a);
      detached = true;
      break;
    }
    case kCV_Null: err = value.IsNull() ? kDS_OK : kDS_WrongKind; break;
    default: err = HasJSONArrayForm(kind) ? JSONToArray(value, cv, localDates) : kDS_WrongKind; break;
  }
  if (outDetached) *outDetached = detached;
  return err;
}

}  // namespace q7
