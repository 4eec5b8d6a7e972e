// The typed array functions: each Add appends one element, each Get reads one.
#include <algorithm>
#include <initializer_list>

#include "language/values/arrays/ArrayLayout.h"
#include "language/values/arrays/ArrayStorage.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CCRecord.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/conversions/NumberRules.h"
#include "language/values/text/LegacyText.h"
#include "platform/pigment/VPicture.h"

namespace q7 {

using vkit::VPicture;

namespace {

bool _OneOf(uint8_t kind, std::initializer_list<uint8_t> kinds) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Appends one element and stores value into it (converted, Booleans and numbers
// allowed); the array is left as it was when the value cannot be stored. value is
// consumed when handOver is set.
int _Append(champvar& array, champvar& value, bool handOver) {
  sLONG n = array.GetCount();
  int err = InsertArrayElems(array, n + 1, 1);
  if (err == kDS_OK) {
    unsigned flags = kSetConvert | kSetBoolNumbers | (handOver ? kSetHandOver : 0);
    err = SetArrayCVElem(array, n + 1, -1, value, flags);
    if (err != kDS_OK) DeleteArrayElems(array, n + 1, 1);
    return err;
  }
  if (handOver) effcv(value);
  return err;
}

int _AppendScalar(champvar& array, champvar& value, std::initializer_list<uint8_t> accepted) {
  if (!_OneOf(array.fKind, accepted)) return kDS_WrongKind;
  return _Append(array, value, false);
}

}  // namespace

int AddBoolToArray(champvar& a, bool v) {
  champvar c;
  c.fKind = kCV_Boolean;
  c.SetBool(v);
  return _AppendScalar(a, c, {kCV_ArrayBoolean, kCV_ArrayReal, kCV_ArrayShort, kCV_ArrayLong});
}

int AddShortToArray(champvar& a, sWORD v) {
  champvar c;
  c.fKind = kCV_Short;
  c.SetShort(v);
  return _AppendScalar(a, c, {kCV_ArrayShort, kCV_ArrayReal, kCV_ArrayLong, kCV_ArrayBoolean});
}

int AddLongToArray(champvar& a, sLONG v) {
  champvar c;
  c.fKind = kCV_Long;
  c.SetLong(v);
  return _AppendScalar(a, c, {kCV_ArrayLong, kCV_ArrayReal, kCV_ArrayShort, kCV_ArrayBoolean, kCV_ArrayTime});
}

int AddRealToArray(champvar& a, Real v) {
  champvar c;
  c.fKind = kCV_Real;
  c.SetReal(v);
  return _AppendScalar(a, c, {kCV_ArrayReal, kCV_ArrayShort, kCV_ArrayLong, kCV_ArrayTime, kCV_ArrayBoolean});
}

int AddLong8ToArray(champvar& a, sLONG8 v) {
  champvar c;
  c.fKind = kCV_Long8;
  c.SetLong8(v);
  return _AppendScalar(a, c, {kCV_ArrayLong8, kCV_ArrayReal, kCV_ArrayLong, kCV_ArrayShort, kCV_ArrayBoolean});
}

int AddDateToArray(champvar& a, const datum& v) {
  champvar c;
  c.fKind = kCV_Date;
  c.SetDate(v);
  return _AppendScalar(a, c, {kCV_ArrayDate});
}

int AddTimeToArray(champvar& a, sLONG seconds) {
  champvar c;
  c.fKind = kCV_Time;
  c.SetLong(seconds);
  return _AppendScalar(a, c, {kCV_ArrayTime, kCV_ArrayLong});
}

int AddStringToArray(champvar& a, const vkit::VString& text) {
  if (!_OneOf(a.fKind, {kCV_ArrayUnicode, kCV_ArrayText, kCV_ArrayStrFix})) return kDS_WrongKind;
  champvar c;
  VStringToCV(text, c);
  return _Append(a, c, true);
}

int AddMacStringToArray(champvar& a, const void* bytes, sLONG length) {
  if (!_OneOf(a.fKind, {kCV_ArrayUnicode, kCV_ArrayText, kCV_ArrayStrFix})) return kDS_WrongKind;
  if (length < 0) return kDS_InvalidArgument;
  champvar c;
  c.fKind = kCV_Text;
  ccrecord r;
  if (!ccrecord_FromConcat(bytes, nullptr, length, 0, r)) return kDS_MemoryFull;
  c.SetText(r);
  return _Append(a, c, true);
}

int AddMacPStringToArray(champvar& a, const uint8_t* p) { return AddMacStringToArray(a, p + 1, p[0]); }

int AddObjectToArray(champvar& a, vkit::VJSONObject* object) {
  champvar c;
  c.fKind = kCV_Object;
  c.SetObject(object);
  return _AppendScalar(a, c, {kCV_ArrayObject});
}

int AddPictToArray(champvar& a, const VPicture& picture) {
  if (a.fKind != kCV_ArrayPicture) return kDS_WrongKind;
  champvar c;
  c.fKind = kCV_Picture;
  c.SetPicture(new VPicture(picture));
  return _Append(a, c, true);
}

int AddPictToArray(champvar& a, const champvar& cell) {
  if (cell.fKind != kCV_Picture) return kDS_WrongKind;
  VPicture empty;
  return AddPictToArray(a, cell.GetPicture() ? *cell.GetPicture() : empty);
}

int AddBlobToArray(champvar& a, char** block) {
  if (a.fKind == kCV_ArrayPicture) {
    VPicture p;
    p.EncapsulateBlob(block ? *block : nullptr, block ? vkit::VSize(GetHandleSize(block)) : 0);
    return AddPictToArray(a, p);
  }
  if (a.fKind != kCV_ArrayBlob) return kDS_WrongKind;
  champvar c;
  c.fKind = kCV_Blob;
  c.SetBlob(GetHandleSize(block), block);
  return _Append(a, c, false);
}

int AddPointerToArray(champvar& a, const void* record) {
  // Language pointers made from legacy records come with the pointer objects.
  if (a.fKind != kCV_ArrayLegacyPointer) return kDS_WrongKind;
  char** rec = nouvhandle(kLegacyPointerRecordSize, 0);
  if (!rec) return kDS_MemoryFull;
  if (record) std::memcpy(*rec, record, kLegacyPointerRecordSize);
  champvar c;
  c.fKind = kCV_LegacyPointer;
  c.SetRecordBlock(rec);
  return _Append(a, c, true);
}

int AddCVToArray(champvar& a, const champvar& v) {
  switch (v.fKind) {
    case kCV_String: return AddMacPStringToArray(a, v.PString());
    case kCV_StrFix: return AddMacPStringToArray(a, v.FixPString());
    case kCV_Real: return AddRealToArray(a, v.GetReal());
    case kCV_Text: {
      ccrecord r = v.GetText();
      return AddMacStringToArray(a, r.GetBytes(), r.GetByteCount());
    }
    case kCV_Date: return AddDateToArray(a, v.GetDate());
    case kCV_Boolean: return AddBoolToArray(a, v.GetBool());
    case kCV_Short: return AddShortToArray(a, v.GetShort());
    case kCV_Long: return AddLongToArray(a, v.GetLong());
    case kCV_Picture: return AddPictToArray(a, v);
    case kCV_Time: return AddTimeToArray(a, v.GetLong());
    case kCV_LegacyPointer: {
      char** rec = v.GetRecordBlock();
      bool whole = rec && GetHandleSize(rec) >= kLegacyPointerRecordSize;
      return AddPointerToArray(a, whole ? *rec : nullptr);
    }
    case kCV_Long8: return AddLong8ToArray(a, v.GetLong8());
    case kCV_Blob: return AddBlobToArray(a, v.GetBlobBlock());
    case kCV_Unicode: {
      if (!_OneOf(a.fKind, {kCV_ArrayUnicode, kCV_ArrayText, kCV_ArrayStrFix})) return kDS_WrongKind;
      champvar c = v;  // a view: the element shares the value's buffer
      return _Append(a, c, false);
    }
    case kCV_Object: return AddObjectToArray(a, v.GetObject());
    default: return kDS_WrongKind;
  }
}

bool SetPictInArray(champvar& a, sLONG index, const VPicture& picture) {
  if (a.fKind != kCV_ArrayPicture || !a.GetBlock() || index < 0 || index > a.GetCount()) return false;
  char* e = *a.GetBlock() + size_t(index) * 8;
  VPicture* el = LoadPacked<VPicture*>(e);
  if (!el) StorePacked(e, new VPicture(picture));
  else el->FromVPicture_Retain(picture);
  return true;
}

namespace {
bool _Readable(const champvar& a, uint8_t kind, sLONG index) {
  return a.fKind == kind && a.GetBlock() && index >= 0 && index <= a.GetCount();
}
}  // namespace

bool GetBoolFromArray(const champvar& a, sLONG index) {
  return _Readable(a, kCV_ArrayBoolean, index) && GetBit(*a.GetBlock(), index);
}

datum GetDateFromArray(const champvar& a, sLONG index) {
  if (!_Readable(a, kCV_ArrayDate, index)) return datum{0, 0, 0};
  return LoadPacked<datum>(*a.GetBlock() + size_t(index) * 6);
}

sLONG GetLongFromArray(const champvar& a, sLONG index) {
  if (!a.GetBlock() || index < 0 || index > a.GetCount()) return 0;
  const char* b = *a.GetBlock();
  switch (a.fKind) {
    case kCV_ArrayLong: return LoadPacked<sLONG>(b + size_t(index) * 4);
    case kCV_ArrayShort: return LoadPacked<sWORD>(b + size_t(index) * 2);
    case kCV_ArrayReal: return TruncRealToLong(LoadPacked<Real>(b + size_t(index) * 8));
    default: return 0;
  }
}

Real GetRealFromArray(const champvar& a, sLONG index) {
  if (a.fKind == kCV_ArrayReal)
    return _Readable(a, kCV_ArrayReal, index) ? LoadPacked<Real>(*a.GetBlock() + size_t(index) * 8) : 0.0;
  return GetLongFromArray(a, index);
}

bool GetStrFromArray(const champvar& a, sLONG index, uint8_t* p, sLONG size) {
  size = std::clamp<sLONG>(size, 1, 256);
  p[0] = 0;
  uint8_t kind = a.fKind;
  if (!_OneOf(kind, {kCV_ArrayText, kCV_ArrayStrFix, kCV_ArrayUnicode})) return false;
  if (!a.GetBlock() || index < 0 || index > a.GetCount()) return false;
  if (kind == kCV_ArrayUnicode) {
    vkit::VString s;
    GetStringFromArray(a, index, s);
    VStringToMacPString(s, p, size);
    return true;
  }
  const uint8_t* e = ArrayElementPtr(a.GetBlock(), kind, ArrayElementSize(kind, a.GetBlock()), index);
  const uint8_t* bytes;
  sLONG n;
  if (kind == kCV_ArrayText) {
    ccrecord r = LoadCCRecord(e);
    bytes = reinterpret_cast<const uint8_t*>(r.GetBytes());
    n = r.GetByteCount();
  } else {
    bytes = e + 1;
    n = e[0];
  }
  n = WholeCharsLength(bytes, n, size - 1);
  p[0] = uint8_t(n);
  if (n) std::memcpy(p + 1, bytes, size_t(n));
  return true;
}

bool GetStrFixFromArray(const champvar& a, sLONG index, uint8_t* p, sLONG size) {
  p[0] = 0;
  return a.fKind == kCV_ArrayStrFix && GetStrFromArray(a, index, p, size);
}

bool GetTextFromArray(const champvar& a, sLONG index, char*** outBlock) {
  *outBlock = nullptr;
  uint8_t kind = a.fKind;
  if (!_OneOf(kind, {kCV_ArrayText, kCV_ArrayStrFix, kCV_ArrayUnicode})) return false;
  if (!a.GetBlock() || index < 0 || index > a.GetCount()) return false;
  if (kind == kCV_ArrayUnicode) {
    vkit::VString s;
    GetStringFromArray(a, index, s);
    VStringToQ7TextHandle(s, outBlock);
    return *outBlock != nullptr;
  }
  const uint8_t* e = ArrayElementPtr(a.GetBlock(), kind, ArrayElementSize(kind, a.GetBlock()), index);
  ccrecord copy;
  bool ok = kind == kCV_ArrayText ? ccrecord_From_ccrecord(LoadCCRecord(e), copy) : copy.Assign(e + 1, e[0]);
  *outBlock = copy.fBlock;
  return ok;
}

}  // namespace q7
