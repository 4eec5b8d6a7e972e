#include "language/values/forms/ValueEditing.h"

#include <cstring>

#include "language/values/arrays/ArrayLayout.h"
#include "language/values/arrays/ArrayStorage.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/dates/BooleanText.h"
#include "language/values/dates/DateParsing.h"
#include "language/values/forms/ValueDisplay.h"
#include "language/values/forms/ValueTexts.h"
#include "language/values/numbers/NumberParsing.h"
#include "language/values/text/LegacyText.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/json/VJSONImporter.h"
#include "platform/bedrock/json/VJSONObject.h"

namespace q7 {

using vkit::VString;

namespace {

// Parses JSON with the toolbox's errors kept out of the caller's stack.
vkit::VJSONValue ParseQuietly(const VString& text) {
  vkit::StErrorContextInstaller errors(false, true);
  vkit::VJSONValue value;
  if (vkit::VJSONImporter::ParseString(text, value) != vkit::VE_OK) return vkit::VJSONValue();
  return value;
}

sLONG8 TextToLong8(const VString& text) {
  uint8_t pascal[256];
  VStringToMacPString(text, pascal, 256);
  long long v = 0;
  evalllong(pascal, &v);
  return v;
}

// Writes a scalar element of a fixed-size array from text.
void SetElement(champvar& cv, sLONG index, const VString& text) {
  uint8_t kind = cv.fKind;
  char** block = cv.GetBlock();
  if (!block) return;
  if (kind == kCV_ArrayBoolean) {
    if (GetHandleSize(block) > (index >> 3)) SetBit(*block, index, EvalBool(text));
    return;
  }
  sLONG size = ArrayElementSize(kind, block);
  uint8_t* e = ArrayElementPtr(block, kind, size, index);
  switch (kind) {
    case kCV_ArrayReal: StorePacked(e, Real(EvalReal(text))); break;
    case kCV_ArrayShort: StorePacked(e, sWORD(EvalIntHexa(text))); break;
    case kCV_ArrayLong: StorePacked(e, EvalIntHexa(text)); break;
    case kCV_ArrayDate: {
      datum d;
      EvalDate(text, &d);
      StorePacked(e, d);
      break;
    }
    case kCV_ArrayText:
    case kCV_ArrayStrFix:
    case kCV_ArrayUnicode: SetStringInArray(cv, index, text); break;
    case kCV_ArrayLong8: StorePacked(e, sLONG8(TextToLong8(text))); break;
    case kCV_ArrayTime: {
      int seconds = 0;
      if (EvalTime(text, &seconds)) StorePacked(e, sLONG(seconds));
      break;
    }
    case kCV_ArrayObject: {
      auto* object = LoadPacked<vkit::VJSONObject*>(e);
      UpdateJSONObject(&object, text);
      StorePacked(ArrayElementPtr(cv.GetBlock(), kind, size, index), object);
      break;
    }
    default: break;  // pictures and pointers are not edited as text
  }
}

void SetCell(champvar& cv, sLONG index, const VString& text) {
  switch (cv.fKind) {
    case kCV_String: VStringToMacPString(text, cv.PString(), 256); break;
    case kCV_StrFix: {
      sLONG declared = cv.GetFixLength();
      VStringToMacPString(text, cv.FixPString(), std::min<sLONG>(std::max<sLONG>(declared, 0), 255) + 1);
      break;
    }
    case kCV_Real: cv.SetReal(EvalReal(text)); break;
    case kCV_Text: {
      char** block = nullptr;
      if (VStringToQ7TextHandle(text, &block) != 0) break;
      DisposeCV(cv);
      cv.SetText(ccrecord{sWORD(block ? GetHandleSize(block) : 0), block});
      break;
    }
    case kCV_Blob: {
      char** block = cv.GetBlobBlock();
      if (block && index >= 0 && index < cv.GetBlobSize() && index < GetHandleSize(block)) {
        sLONG v = EvalIntHexa(text);
        if (uint32_t(v) <= 255) (*block)[index] = char(v);
      }
      break;
    }
    case kCV_Date: {
      datum d;
      EvalDate(text, &d);
      cv.SetDate(d);
      break;
    }
    case kCV_Boolean: cv.SetBool(EvalBool(text)); break;
    case kCV_Short: cv.SetShort(text.GetWord()); break;
    case kCV_Long: cv.SetLong(EvalIntHexa(text)); break;
    case kCV_Time: {
      int seconds = 0;
      if (EvalTime(text, &seconds)) cv.SetLong(seconds);
      break;
    }
    case kCV_Long8: cv.SetLong8(TextToLong8(text)); break;
    case kCV_Unicode: {
      champvar fresh;
      if (VStringToCV(text, fresh) == 0) {
        DisposeCV(cv);
        cv = fresh;
      }
      break;
    }
    case kCV_Object: {
      vkit::VJSONObject* object = cv.GetObject();
      UpdateJSONObject(&object, text);
      cv.SetObject(object);
      break;
    }
    case kCV_Collection: {
      if (text.IsEmpty()) {
        vkit::VJSONArray* old = cv.GetCollection();
        cv.SetCollection(nullptr);
        if (old) old->Release();
        break;
      }
      vkit::VJSONValue value = ParseQuietly(text);
      if (vkit::VJSONArray* parsed = value.GetArray()) {
        parsed->Retain();
        vkit::VJSONArray* old = cv.GetCollection();
        cv.SetCollection(parsed);
        if (old) old->Release();
      }
      break;
    }
    case kCV_ArrayReal: case kCV_ArrayShort: case kCV_ArrayLong: case kCV_ArrayDate: case kCV_ArrayText:
    case kCV_ArrayPicture: case kCV_ArrayLegacyPointer: case kCV_ArrayStrFix: case kCV_ArrayBoolean:
    case kCV_ArrayLong8: case kCV_ArrayTime: case kCV_ArrayUnicode: case kCV_ArrayObject: case kCV_ArrayPointer:
      if (index == kCurrentElementNumber) {
        SetArrayCurrentIndex(cv, EvalIntHexa(text));
      } else if (index >= 0 && index <= GetArraySize(cv)) {
        SetElement(cv, index, text);
      }
      break;
    default: break;  // pictures and the other kinds are not edited as text
  }
}

}  // namespace

void StringToChampVar(const VString& text, champvar& cv, sLONG index, sLONG rowIndex) {
  if (cv.fKind == kCV_Array2D && index >= 0 && index <= GetArraySize(cv) && cv.GetBlock()) {
    // The row's 16-byte record is the head of a cell: edit a cell over it, store it back.
    char* record = *cv.GetBlock() + size_t(index) * kArrayRecordSize;
    champvar row{};
    std::memcpy(&row, record, kArrayRecordSize);
    SetCell(row, rowIndex, text);
    std::memcpy(*cv.GetBlock() + size_t(index) * kArrayRecordSize, &row, kArrayRecordSize);
    return;
  }
  SetCell(cv, index, text);
}

void UpdateJSONObject(vkit::VJSONObject** slot, const VString& text) {
  if (!slot) return;
  if (text.IsEmpty() || text == VString("null")) {
    if (*slot) (*slot)->Release();
    *slot = nullptr;
    return;
  }
  vkit::VJSONValue value = ParseQuietly(text);
  vkit::VJSONObject* parsed = value.GetObject();
  if (!parsed) return;
  if (!*slot) {
    *slot = new vkit::VJSONObject();
  } else {
    std::vector<VString> gone;
    for (const auto& p : **slot) {
      if (!parsed->HasProperty(p.fName)) gone.push_back(p.fName);
    }
    for (const auto& name : gone) (*slot)->RemoveProperty(name);
  }
  for (const auto& p : *parsed) (*slot)->SetProperty(p.fName, p.fValue);
}

}  // namespace q7
