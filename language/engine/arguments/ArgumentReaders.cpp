#include "language/engine/arguments/ArgumentReaders.h"

#include <cstring>

#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/forms/JSONValues.h"
#include "language/values/pointers/VQ7Pointer.h"
#include "language/values/runtime/MacHandles.h"
#include "platform/pigment/VPicture.h"

namespace q7 {

namespace {


// The read-only data source of argument n, or null.
vkit::VRefPtr<VDataSource> _Source(runtimeq7Link* link, sLONG n) {
  return vkit::AdoptRef(CreateDataSource(link, n, true));
}

// Reads through the data source: the reader's value, the error reported with its kind.
template <class Read>
bool _ReadThrough(runtimeq7Link* link, sLONG n, uint8_t kind, Read read) {
  vkit::VRefPtr<VDataSource> source = _Source(link, n);
  if (!source) return false;
  return ReportDataSourceError(link, read(*source), kind);
}

}  // namespace

sLONG GetLongParam(runtimeq7Link* link, sLONG n) {
  if (const champvar* cell = GetValueArgument(link, n)) {
    sLONG v = 0;
    if (!CVToLong(*cell, &v, false)) {
      zsyntax(7, link);
      return 0;
    }
    return v;
  }
  sLONG v = 0;
  if (!_ReadThrough(link, n, kCV_Long, [&](VDataSource& s) { return s.GetLong(v); })) return 0;
  return v;
}

sWORD GetShortParam(runtimeq7Link* link, sLONG n) {
  const sLONG v = GetLongParam(link, n);
  if (v < -32768 || v > 32767) {
    zsyntax(53, link);
    return 0;
  }
  return sWORD(v);
}

Real GetRealParam(runtimeq7Link* link, sLONG n) {
  if (const champvar* cell = GetValueArgument(link, n); cell && cell->GetKind() == kCV_Real) return cell->GetReal();
  Real v = 0;
  if (!_ReadThrough(link, n, kCV_Real, [&](VDataSource& s) { return s.GetReal(v); })) return 0;
  return v;
}

bool GetBoolParam(runtimeq7Link* link, sLONG n) {
  if (IsNumericalKind(GetParamKind(link, n))) return GetLongParam(link, n) != 0;
  if (const champvar* cell = GetValueArgument(link, n); cell && cell->GetKind() == kCV_Boolean) return cell->GetBool();
  bool v = false;
  if (!_ReadThrough(link, n, kCV_Boolean, [&](VDataSource& s) { return s.GetBool(v); })) return false;
  return v;
}

void GetDateParam(runtimeq7Link* link, sLONG n, datum& out) {
  if (const champvar* cell = GetValueArgument(link, n); cell && cell->GetKind() == kCV_Date) {
    out = cell->GetDate();
    return;
  }
  datum v{};
  if (!_ReadThrough(link, n, kCV_Date, [&](VDataSource& s) { return s.GetDate(v); })) v = datum{};
  out = v;
}

sLONG GetTimeParam(runtimeq7Link* link, sLONG n) {
  if (const champvar* cell = GetValueArgument(link, n); cell && cell->GetKind() == kCV_Time) return cell->GetLong();
  sLONG v = 0;
  if (!_ReadThrough(link, n, kCV_Time, [&](VDataSource& s) { return s.GetTime(v); })) return 0;
  return v;
}

bool GetStringParam(runtimeq7Link* link, sLONG n, vkit::VString& out) {
  if (const champvar* cell = GetValueArgument(link, n)) {
    vkit::VString text;
    if (!CVToString(*cell, text)) {
      zsyntax(8, link);
      return false;
    }
    out = text;
    return true;
  }
  vkit::VString text;
  if (!_ReadThrough(link, n, kCV_Text, [&](VDataSource& s) { return s.GetString(text); })) return false;
  out = text;
  return true;
}

vkit::VString GetStringParamOrEmpty(runtimeq7Link* link, sLONG n) {
  vkit::VString text;
  if (HasArgument(link, n)) GetStringParam(link, n, text);
  return text;
}

bool GetMacPStringParam(runtimeq7Link* link, sLONG n, uint8_t* pascalText, sLONG size) {
  if (!pascalText || size < 1) return false;
  pascalText[0] = 0;
  if (const champvar* cell = GetValueArgument(link, n)) {
    if (!CVToMacPString(*cell, pascalText, size, true)) {
      pascalText[0] = 0;
      zsyntax(8, link);
      return false;
    }
    return true;
  }
  if (!_ReadThrough(link, n, kCV_Text, [&](VDataSource& s) { return s.GetMacPString(pascalText, size); })) {
    pascalText[0] = 0;
    return false;
  }
  return true;
}

char** GetTextParam(runtimeq7Link* link, sLONG n) {
  char** block = nullptr;
  if (const champvar* cell = GetValueArgument(link, n)) {
    if (!CVToMacTextHandle(*cell, &block)) {
      effhandle(&block);
      zsyntax(8, link);
      return nullptr;
    }
    return block;
  }
  if (!_ReadThrough(link, n, kCV_Text, [&](VDataSource& s) { return s.GetTextHandle(&block); })) {
    effhandle(&block);
    return nullptr;
  }
  return block;
}

bool GetVPictureParam(runtimeq7Link* link, sLONG n, vkit::VPicture& out) {
  if (const champvar* cell = GetValueArgument(link, n); cell && cell->GetKind() == kCV_Picture) {
    if (const vkit::VPicture* p = cell->GetPicture()) out = *p;
    else out.Clear();
    return true;
  }
  if (!_ReadThrough(link, n, kCV_Picture, [&](VDataSource& s) { return s.GetPicture(out); })) {
    out.Clear();
    return false;
  }
  return true;
}

void GetPointerParam(runtimeq7Link* link, sLONG n, vkit::VRefPtr<VQ7Pointer>& out) {
  out.Clear();
  if (!_ReadThrough(link, n, kCV_LegacyPointer, [&](VDataSource& s) { return s.GetPointer(out); })) out.Clear();
}

void GetParamCV(runtimeq7Link* link, sLONG n, champvar& out) {
  out.fKind = kCV_Undefined;
  out.fFlag = 0;
  if (const champvar* cell = GetValueArgument(link, n)) {
    if (!copycv(*cell, out)) effcv(out);
    return;
  }
  _ReadThrough(link, n, kCV_Untyped, [&](VDataSource& s) { return s.GetValue(out); });
}

void GetParamJSONValue(runtimeq7Link* link, sLONG n, vkit::VJSONValue& out) {
  if (const champvar* cell = GetValueArgument(link, n)) {
    const VDBLanguageContext* context = GetLinkContext(link);
    ReportDataSourceError(link, CVToVJSONValue(*cell, out, context ? context->IsLocalDates() : true), kCV_Untyped);
    return;
  }
  _ReadThrough(link, n, kCV_Untyped, [&](VDataSource& s) { return s.GetJSON(out); });
}

vkit::VJSONObject* RetainJSONObjectParam(runtimeq7Link* link, sLONG n) {
  vkit::VRefPtr<vkit::VJSONObject> object;
  if (const champvar* cell = GetValueArgument(link, n)) {
    if (cell->GetKind() != kCV_Object) {
      ReportDataSourceError(link, kDS_WrongKind, kCV_Object);
      return nullptr;
    }
    object.Set(cell->GetObject());
  } else if (!_ReadThrough(link, n, kCV_Object, [&](VDataSource& s) { return s.GetObject(object); })) {
    return nullptr;
  }
  return object.Forget();
}

vkit::VJSONArray* RetainJSONArrayParam(runtimeq7Link* link, sLONG n) {
  vkit::VRefPtr<vkit::VJSONArray> array;
  if (const champvar* cell = GetValueArgument(link, n)) {
    if (cell->GetKind() != kCV_Collection) {
      ReportDataSourceError(link, kDS_WrongKind, kCV_Collection);
      return nullptr;
    }
    array.Set(cell->GetCollection());
  } else if (!_ReadThrough(link, n, kCV_Collection, [&](VDataSource& s) { return s.GetCollection(array); })) {
    return nullptr;
  }
  return array.Forget();
}

char** GetBlobParam(runtimeq7Link* link, sLONG n) {
  vkit::VRefPtr<VDataSource> source = _Source(link, n);
  if (!source) return nullptr;
  char** block = nullptr;
  if (!ReportDataSourceError(link, source->GetBlobCopy(&block), kCV_Blob)) return nullptr;
  return block;
}

bool GetBlobParam(runtimeq7Link* link, sLONG n, std::vector<uint8_t>& out) {
  char** block = nullptr;
  if (!_ReadThrough(link, n, kCV_Blob, [&](VDataSource& s) { return s.GetBlobCopy(&block); })) return false;
  out.clear();
  if (block) {
    const sLONG size = GetHandleSize(block);
    const auto* bytes = reinterpret_cast<const uint8_t*>(*block);  // same type: one memmove
    out.assign(bytes, bytes + size);
    effhandle(&block);
  }
  return true;
}

bool GetStringOptParam(runtimeq7Link* link, sLONG n, vkit::VString& out) {
  if (n > link->fArgumentCount || !IsAlphaKind(GetParamKind(link, n))) return false;
  return GetStringParam(link, n, out);
}

bool GetLongOptParam(runtimeq7Link* link, sLONG n, sLONG& out) {
  if (n > link->fArgumentCount) return false;
  sLONG v = 0;
  if (const champvar* cell = GetValueArgument(link, n)) {
    if (!CVToLong(*cell, &v, false)) return false;
  } else {
    vkit::VRefPtr<VDataSource> source = _Source(link, n);
    if (!source || source->GetLong(v) != kDS_OK) return false;
  }
  out = v;
  return true;
}

bool GetShortOptParam(runtimeq7Link* link, sLONG n, sWORD& out) {
  if (n > link->fArgumentCount || !IsNumericalKind(GetParamKind(link, n))) return false;
  out = GetShortParam(link, n);
  return true;
}

bool GetRealOptParam(runtimeq7Link* link, sLONG n, Real& out) {
  if (n > link->fArgumentCount || !IsNumericalKind(GetParamKind(link, n))) return false;
  out = GetRealParam(link, n);
  return true;
}

bool GetBoolOptParam(runtimeq7Link* link, sLONG n, bool& out) {
  if (n > link->fArgumentCount) return false;
  const uint8_t kind = GetParamKind(link, n);
  if (kind != kCV_Boolean && !IsNumericalKind(kind)) return true;
  out = GetBoolParam(link, n);
  return true;
}

}  // namespace q7
