#include "language/engine/arguments/CommandResults.h"

#include <algorithm>
#include <cstring>

#include "language/engine/arguments/VDataSource_value.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/pointers/VQ7Pointer.h"
#include "language/values/runtime/MacHandles.h"
#include "language/values/text/LegacyText.h"
#include "platform/bedrock/json/VJSONValue.h"

namespace q7 {

namespace {


bool _Direct(const runtimeq7Link* link, uint8_t kind) {
  const uint8_t k = link->fResult->GetKind();
  return k == kCV_Undefined || k == kind;
}

// Stores through a data source over the result cell.
template <class Write>
void _Through(runtimeq7Link* link, uint8_t kind, Write write) {
  if (!link->fResult) return;
  vkit::VRefPtr<VDataSource> source =
      vkit::AdoptRef<VDataSource>(new VDataSource_value(link->fResult, GetDataSourceOptions(GetLinkContext(link))));
  ReportDataSourceError(link, write(*source), kind);
}

bool _IsUnicodeDatabase(const runtimeq7Link* link) {
  const VDBLanguageContext* context = GetLinkContext(link);
  return !context || context->GetRoot()->IsUnicode();
}

// The fixed-string result is cut to its capacity.
void _CutToCapacity(champvar& cell) {
  const sWORD capacity = std::clamp<sWORD>(cell.GetFixLength(), 0, 255);
  if (cell.FixPString()[0] > capacity) cell.FixPString()[0] = uint8_t(capacity);
}

}  // namespace

void returnLong(runtimeq7Link* link, sLONG value) {
  if (!link->fResult) return;
  if (_Direct(link, kCV_Long)) {
    link->fResult->fKind = kCV_Long;
    link->fResult->SetLong(value);
    return;
  }
  _Through(link, kCV_Long, [&](VDataSource& s) { return s.SetLong(value); });
}

void returnReal(runtimeq7Link* link, Real value) {
  if (!link->fResult) return;
  if (_Direct(link, kCV_Real)) {
    link->fResult->fKind = kCV_Real;
    link->fResult->SetReal(value);
    return;
  }
  _Through(link, kCV_Real, [&](VDataSource& s) { return s.SetReal(value); });
}

void returnString(runtimeq7Link* link, const vkit::VString& text) {
  if (!link->fResult) return;
  if (_Direct(link, kCV_Unicode)) {
    champvar& r = *link->fResult;
    if (r.GetKind() == kCV_Unicode) effcv(r);
    if (VStringToCV(text, r) != 0) {
      effcv(r);
      ReportNotEnoughMemory(link);
    }
    return;
  }
  _Through(link, kCV_Text, [&](VDataSource& s) { return s.SetString(text); });
}

void returnString(runtimeq7Link* link, const vkit::UniChar* text, sLONG count) {
  if (count < 0 || (count > 0 && !text)) count = 0;
  returnString(link, vkit::VString(text, vkit::VIndex(count)));
}

void returnMacPString(runtimeq7Link* link, const uint8_t* pascalText) {
  if (!link->fResult) return;
  const uint8_t empty = 0;
  if (!pascalText) pascalText = &empty;
  champvar& r = *link->fResult;
  if (r.GetKind() == kCV_Undefined) {
    if (_IsUnicodeDatabase(link)) {
      returnString(link, MacPStringToVString(pascalText));
      return;
    }
    r.fKind = kCV_StrFix;
    r.fFlag = 0;
    r.SetFixLength(255);
    std::memcpy(r.FixPString(), pascalText, size_t(pascalText[0]) + 1);
    return;
  }
  if (r.GetKind() == kCV_StrFix) {
    const sWORD capacity = std::clamp<sWORD>(r.GetFixLength(), 0, 255);
    const uint8_t length = uint8_t(std::min<int>(pascalText[0], capacity));
    r.FixPString()[0] = length;
    std::memcpy(r.FixPString() + 1, pascalText + 1, length);
    return;
  }
  _Through(link, kCV_Text, [&](VDataSource& s) { return s.SetMacBytes(pascalText + 1, pascalText[0]); });
  if (r.GetKind() == kCV_StrFix) _CutToCapacity(r);
}

void returnBool(runtimeq7Link* link, bool value) {
  _Through(link, kCV_Boolean, [&](VDataSource& s) { return s.SetBool(value); });
}

void returnDate(runtimeq7Link* link, const datum& value) {
  _Through(link, kCV_Date, [&](VDataSource& s) { return s.SetDate(value); });
}

void returnTime(runtimeq7Link* link, sLONG seconds) {
  _Through(link, kCV_Time, [&](VDataSource& s) { return s.SetTime(seconds); });
}

void returnPointer(runtimeq7Link* link, const VQ7Pointer* pointer) {
  _Through(link, kCV_LegacyPointer, [&](VDataSource& s) { return s.SetPointer(pointer); });
}

void returnJSONObject(runtimeq7Link* link, vkit::VJSONObject* object) {
  _Through(link, kCV_Object, [&](VDataSource& s) { return s.SetObject(object); });
}

void returnJSONArray(runtimeq7Link* link, vkit::VJSONArray* array) {
  _Through(link, kCV_Collection, [&](VDataSource& s) { return s.SetCollection(array); });
}

void returnJSONValue(runtimeq7Link* link, const vkit::VJSONValue& value, uint8_t kind) {
  uint8_t target = kind;
  if (IsAlphaKind(kind)) target = kCV_Unicode;
  else if (kind == kCV_LegacyPointer) target = kCV_Pointer;
  _Through(link, target, [&](VDataSource& s) { return s.SetJSON(value, target); });
}

void returnMacTextHandle(runtimeq7Link* link, char** block, bool take) {
  if (!link->fResult) {
    if (take) effhandle(&block);
    return;
  }
  char** held = block;
  if (!take && block && !handle3handle(block, &held)) {
    procerr(GetLinkContext(link), kArgumentsMemoryAction, kErrArgumentsNotEnoughMemory);
    return;
  }
  const sLONG size = held ? GetHandleSize(held) : 0;
  champvar text;
  text.fKind = kCV_Text;
  text.fFlag = 0;
  text.SetText(ccrecord{sWORD(size <= 32767 ? size : -1), held});
  _Through(link, kCV_Text, [&](VDataSource& s) { return s.SetValue(text); });
}

void returnTablePointer(runtimeq7Link* link, VDBQ7TableProxy* table) {
  vkit::VRefPtr<VQ7Pointer> p = vkit::AdoptRef(VQ7Pointer::CreateTablePointer(table));
  returnPointer(link, p.Get());
}

void returnFieldPointer(runtimeq7Link* link, VDBQ7TableProxy* table, sWORD field) {
  vkit::VRefPtr<VQ7Pointer> p = vkit::AdoptRef(VQ7Pointer::CreateFieldPointer(table, field));
  returnPointer(link, p.Get());
}

}  // namespace q7
