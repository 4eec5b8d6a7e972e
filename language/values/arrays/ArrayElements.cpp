// Element access with kind adjustment, resizing and the choice of array kinds.
#include <algorithm>

#include "language/values/arrays/ArrayLayout.h"
#include "language/values/arrays/ArrayStorage.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CCRecord.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/text/LegacyText.h"
#include "platform/pigment/VPicture.h"

namespace q7 {

using vkit::VInlineString;
using vkit::VPicture;

bool CompatibleKindForArray(uint8_t arrayKind, uint8_t k) {
  switch (arrayKind) {
    case kCV_ArrayReal:
    case kCV_ArrayShort:
    case kCV_ArrayLong8:
      return k == kCV_Real || k == kCV_Short || k == kCV_Long || k == kCV_Long8;
    case kCV_ArrayLong:
    case kCV_ArrayTime:
      return k == kCV_Real || k == kCV_Short || k == kCV_Long || k == kCV_Time || k == kCV_Long8;
    case kCV_ArrayDate: return k == kCV_Date;
    case kCV_ArrayText:
    case kCV_ArrayStrFix:
    case kCV_ArrayUnicode:
      return IsAlphaKind(k);
    case kCV_ArrayPicture: return k == kCV_LegacyPicture || k == kCV_Picture || k == kCV_Blob;
    case kCV_ArrayLegacyPointer:
    case kCV_ArrayPointer:
      return k == kCV_LegacyPointer || k == kCV_Pointer;
    case kCV_ArrayBoolean: return k == kCV_Boolean;
    case kCV_ArrayBlob: return k == kCV_Blob;
    case kCV_ArrayObject: return k == kCV_Object;
    default: return false;
  }
}

bool GuessBestArrayKind(uint8_t& kind, sWORD fixedLength) {
  switch (kind) {
    case kCV_String:
    case kCV_ArrayStrFix:
    case kCV_StrFix:
      kind = fixedLength > 0 ? kCV_ArrayStrFix : kCV_ArrayText;
      return true;
    case kCV_Real:
    case kCV_ArrayReal:
    case kCV_Real35:
      kind = kCV_ArrayReal;
      return true;
    case kCV_Text:
    case kCV_ArrayText: kind = kCV_ArrayText; return true;
    case kCV_LegacyPicture:
    case kCV_Picture:
    case kCV_ArrayPicture: kind = kCV_ArrayPicture; return true;
    case kCV_Date:
    case kCV_ArrayDate: kind = kCV_ArrayDate; return true;
    case kCV_Boolean:
    case kCV_ArrayBoolean: kind = kCV_ArrayBoolean; return true;
    case kCV_Short:
    case kCV_ArrayShort: kind = kCV_ArrayShort; return true;
    case kCV_Long:
    case kCV_ArrayLong: kind = kCV_ArrayLong; return true;
    case kCV_Time:
    case kCV_ArrayTime: kind = kCV_ArrayTime; return true;
    case kCV_ArrayLegacyPointer:
    case kCV_LegacyPointer:
    case kCV_Pointer:
    case kCV_ArrayPointer: kind = kCV_ArrayPointer; return true;
    case kCV_Long8:
    case kCV_ArrayLong8: kind = kCV_ArrayLong8; return true;
    case kCV_Blob:
    case kCV_ArrayBlob: kind = kCV_ArrayBlob; return true;
    case kCV_Unicode:
    case kCV_ArrayUnicode: kind = kCV_ArrayUnicode; return true;
    case kCV_Object:
    case kCV_ArrayObject: kind = kCV_ArrayObject; return true;
    default: return false;
  }
}

uint8_t GuessBestArrayElementKind(uint8_t arrayKind) {
  switch (arrayKind) {
    case kCV_ArrayReal: return kCV_Real;
    case kCV_ArrayShort: return kCV_Short;
    case kCV_ArrayLong: return kCV_Long;
    case kCV_ArrayDate: return kCV_Date;
    case kCV_ArrayText: return kCV_Text;
    case kCV_ArrayPicture: return kCV_Picture;
    case kCV_ArrayLegacyPointer: return kCV_Pointer;
    case kCV_ArrayStrFix: return kCV_StrFix;
    case kCV_ArrayBoolean: return kCV_Boolean;
    case kCV_ArrayLong8: return kCV_Long8;
    case kCV_ArrayBlob: return kCV_Blob;
    case kCV_ArrayTime: return kCV_Time;
    case kCV_ArrayUnicode: return kCV_Unicode;
    case kCV_ArrayObject: return kCV_Object;
    case kCV_ArrayPointer: return kCV_Pointer;
    default: return kCV_Undefined;
  }
}

namespace {

bool _InRange(const champvar& a, sLONG index) { return index >= 0 && index <= a.GetCount() && a.GetBlock(); }

// The kind values must have to be stored as they are.
uint8_t _StoredKind(uint8_t arrayKind) {
  return arrayKind == kCV_ArrayLegacyPointer ? uint8_t(kCV_LegacyPointer) : GuessBestArrayElementKind(arrayKind);
}

// Stores a value of the element's kind; taken tells whether the value's own data went
// into the array (the caller must then forget it rather than free it).
int _Store(champvar& array, sLONG index, champvar& v, bool handOver, bool& taken) {
  taken = false;
  uint8_t kind = array.fKind;
  char** block = array.GetBlock();
  sLONG size = ArrayElementSize(kind, block);
  uint8_t* e = kind == kCV_ArrayBoolean ? nullptr : ArrayElementPtr(block, kind, size, index);
  switch (kind) {
    case kCV_ArrayReal: StorePacked(e, v.GetReal()); break;
    case kCV_ArrayShort: StorePacked(e, v.GetShort()); break;
    case kCV_ArrayLong:
    case kCV_ArrayTime: StorePacked(e, v.GetLong()); break;
    case kCV_ArrayLong8: StorePacked(e, v.GetLong8()); break;
    case kCV_ArrayDate: StorePacked(e, v.GetDate()); break;
    case kCV_ArrayBoolean: SetBit(*block, index, v.GetBool()); break;
    case kCV_ArrayStrFix: {
      const uint8_t* p = v.FixPString();
      sLONG n = WholeCharsLength(p + 1, p[0], size - 1);
      e[0] = uint8_t(n);
      std::memcpy(e + 1, p + 1, size_t(n));
      break;
    }
    case kCV_ArrayLegacyPointer: {
      char** rec = v.GetRecordBlock();
      if (rec && GetHandleSize(rec) >= kLegacyPointerRecordSize) std::memcpy(e, *rec, kLegacyPointerRecordSize);
      else std::memset(e, 0, kLegacyPointerRecordSize);
      break;
    }
    case kCV_ArrayText: {
      ccrecord el = LoadCCRecord(e), val = v.GetText();
      if (el.fBlock && el.fBlock == val.fBlock) {
        taken = true;  // the element already holds the value's block
        break;
      }
      if (handOver) {
        effhandle(el.fBlock);
        el = val;
        taken = true;
      } else if (!el.Assign(val)) {
        return kDS_MemoryFull;
      }
      StoreCCRecord(e, el);
      break;
    }
    case kCV_ArrayBlob: {
      char** el = LoadPacked<char**>(e + 4);
      if (el && el == v.GetBlobBlock()) {
        StorePacked<sLONG>(e, v.GetBlobSize());
        taken = true;
        break;
      }
      if (handOver) {
        effhandle(el);
        el = v.GetBlobBlock();
        taken = true;
      } else if (!UpdateHandle(v.GetBlobBlock(), &el)) {
        StorePacked(e + 4, el);
        return kDS_MemoryFull;
      }
      StorePacked<sLONG>(e, el ? v.GetBlobSize() : 0);
      StorePacked(e + 4, el);
      break;
    }
    case kCV_ArrayPicture: {
      VPicture* el = LoadPacked<VPicture*>(e);
      VPicture* val = v.GetPicture();
      if (val && val == el) {
        taken = true;
      } else if (handOver && val) {
        delete el;
        el = val;
        taken = true;
      } else {
        if (!el) el = new VPicture();
        if (!val) el->Clear();
        else if (el->SameDataAs(*val)) el->SetSettings(val->GetSettings());
        else el->FromVPicture_Retain(*val);
      }
      StorePacked(e, el);
      break;
    }
    case kCV_ArrayUnicode: {
      auto el = LoadPacked<VInlineString>(e);
      auto val = v.GetInline();
      el.ReleaseBuffer();
      if (handOver) {
        taken = true;
      } else {
        val.RetainInPlace();
      }
      StorePacked(e, val);
      break;
    }
    case kCV_ArrayObject: {
      auto* el = LoadPacked<vkit::VJSONObject*>(e);
      auto* val = v.GetObject();
      if (!handOver && val) val->Retain();
      taken = handOver;
      StorePacked(e, val);
      if (el) el->Release();
      break;
    }
    case kCV_ArrayPointer: {
      auto* el = LoadPacked<const vkit::IRefCountable*>(e);
      auto* val = v.GetPointer();
      if (!handOver && val) val->Retain();
      taken = handOver;
      StorePacked(e, val);
      if (el) el->Release();
      break;
    }
    default: return kDS_WrongKind;
  }
  return kDS_OK;
}

// Replaces a whole row of a two-dimensional array.
int _SetRow(champvar& array, sLONG index, champvar& value, unsigned flags) {
  char* record = *array.GetBlock() + size_t(index) * kArrayRecordSize;
  champvar row;
  LoadRow(record, row);
  int err = kDS_OK;
  if (SameCVKind(value, row)) {
    if (value.GetBlock() == row.GetBlock()) {
      row.SetCount(value.GetCount());
      row.SetCurrent(value.GetCurrent());
    } else if (flags & kSetHandOver) {
      effcv(row);
      copy2cv(value, row);
      StoreRow(record, row);
      return kDS_OK;
    } else if (!copycv(value, row)) {
      err = kDS_MemoryFull;
    }
  } else if (IsArrayKind(value.fKind) && (flags & kSetConvert)) {
    err = _CopyAndAdjustTypeArrayElements(value, row);
  } else {
    err = kDS_WrongKind;
  }
  StoreRow(record, row);
  if (flags & kSetHandOver) effcv(value);
  return err;
}

}  // namespace

int GetArrayCVElem(const champvar& array, sLONG index, sLONG column, champvar& out, bool& outOwned, bool keepShort) {
  out.fKind = kCV_Undefined;
  outOwned = false;
  uint8_t kind = array.fKind;
  if (!IsArrayKind(kind)) return kDS_WrongKind;
  if (!_InRange(array, index)) return kDS_OutOfRange;
  char** block = array.GetBlock();
  sLONG size = ArrayElementSize(kind, block);
  if (kind == kCV_Array2D) {
    champvar row;
    LoadRow(*block + size_t(index) * kArrayRecordSize, row);
    if (column == -1) {
      LoadRow(*block + size_t(index) * kArrayRecordSize, out);
      return kDS_OK;
    }
    return GetArrayCVElem(row, column, -1, out, outOwned, true);
  }
  const uint8_t* e = kind == kCV_ArrayBoolean ? nullptr : ArrayElementPtr(block, kind, size, index);
  switch (kind) {
    case kCV_ArrayReal: out.fKind = kCV_Real; out.SetReal(LoadPacked<Real>(e)); break;
    case kCV_ArrayShort:
      if (keepShort) {
        out.fKind = kCV_Short;
        out.SetShort(LoadPacked<sWORD>(e));
      } else {
        out.fKind = kCV_Long;
        out.SetLong(LoadPacked<sWORD>(e));
      }
      break;
    case kCV_ArrayLong: out.fKind = kCV_Long; out.SetLong(LoadPacked<sLONG>(e)); break;
    case kCV_ArrayTime: out.fKind = kCV_Time; out.SetLong(LoadPacked<sLONG>(e)); break;
    case kCV_ArrayLong8: out.fKind = kCV_Long8; out.SetLong8(LoadPacked<sLONG8>(e)); break;
    case kCV_ArrayDate: out.fKind = kCV_Date; out.SetDate(LoadPacked<datum>(e)); break;
    case kCV_ArrayBoolean: out.fKind = kCV_Boolean; out.SetBool(GetBit(*block, index)); break;
    case kCV_ArrayText: out.fKind = kCV_Text; out.SetText(LoadCCRecord(e)); break;
    case kCV_ArrayPicture: out.fKind = kCV_Picture; out.SetPicture(LoadPacked<VPicture*>(e)); break;
    case kCV_ArrayBlob: out.fKind = kCV_Blob; out.SetBlob(LoadPacked<sLONG>(e), LoadPacked<char**>(e + 4)); break;
    case kCV_ArrayUnicode: out.fKind = kCV_Unicode; out.SetInline(LoadPacked<VInlineString>(e)); break;
    case kCV_ArrayObject: out.fKind = kCV_Object; out.SetObject(LoadPacked<vkit::VJSONObject*>(e)); break;
    case kCV_ArrayPointer: out.fKind = kCV_Pointer; out.SetPointer(LoadPacked<const vkit::IRefCountable*>(e)); break;
    case kCV_ArrayStrFix: {
      out.fKind = kCV_StrFix;
      out.SetFixLength(sWORD(size));
      uint8_t n = std::min<uint8_t>(e[0], uint8_t(std::min<sLONG>(size - 1, 255)));
      out.FixPString()[0] = n;
      std::memcpy(out.FixPString() + 1, e + 1, n);
      break;
    }
    case kCV_ArrayLegacyPointer: {
      char** rec = nouvhandle(kLegacyPointerRecordSize);
      if (!rec) return kDS_MemoryFull;
      std::memcpy(*rec, e, kLegacyPointerRecordSize);
      out.fKind = kCV_LegacyPointer;
      out.SetRecordBlock(rec);
      outOwned = true;
      break;
    }
    default: return kDS_WrongKind;
  }
  return kDS_OK;
}

int SetArrayCVElem(champvar& array, sLONG index, sLONG column, champvar& value, unsigned flags) {
  uint8_t kind = array.fKind;
  bool handOver = flags & kSetHandOver;
  if (!IsArrayKind(kind)) return kDS_WrongKind;
  if (!_InRange(array, index)) return kDS_OutOfRange;
  if (kind == kCV_Array2D) {
    if (column == -1) return _SetRow(array, index, value, flags);
    char* record = *array.GetBlock() + size_t(index) * kArrayRecordSize;
    champvar row;
    LoadRow(record, row);
    int err = SetArrayCVElem(row, column, -1, value, flags);
    StoreRow(record, row);
    return err;
  }
  champvar temp;
  champvar* source = &value;
  bool converted = false;
  uint8_t want = _StoredKind(kind);
  if (value.fKind != want) {
    if (!(flags & kSetConvert)) return kDS_WrongKind;
    sWORD length = kind == kCV_ArrayStrFix ? sWORD(ArrayElementSize(kind, array.GetBlock()) - 1) : 0;
    if (!copycv_adjustetype_uninitialized(value, temp, want, length, flags & ~(kSetHandOver | kSetConvert)))
      return kDS_WrongKind;
    source = &temp;
    converted = true;
  }
  bool taken = false;
  int err = _Store(array, index, *source, converted || handOver, taken);
  if (converted && !taken) effcv(temp);
  if (handOver && (converted || !taken)) effcv(value);
  return err;
}

int ResizeArrayCV(champvar& cv, uint8_t kind, sWORD fixedLength, sLONG count, bool clear) {
  if (count < 0) return kDS_InvalidArgument;
  if (cv.fKind == kCV_Undefined) {
    uint8_t arrayKind = kind;
    if (!GuessBestArrayKind(arrayKind, fixedLength)) return kDS_WrongKind;
    int err = NewArray(cv, arrayKind, fixedLength, 0);
    if (err != kDS_OK) return err;
    return InsertArrayElems(cv, 1, count);
  }
  if (!IsArrayKind(cv.fKind)) return kDS_WrongKind;
  if (kind != kCV_Undefined) {
    uint8_t element = IsArrayKind(kind) ? GuessBestArrayElementKind(kind) : kind;
    if (!CompatibleKindForArray(cv.fKind, element)) return kDS_WrongKind;
  }
  sLONG n = cv.GetCount();
  if (clear) {
    if (n > 0) {
      int err = DeleteArrayElems(cv, 1, n);
      if (err != kDS_OK) return err;
    }
    return InsertArrayElems(cv, 1, count);
  }
  if (n > count) return DeleteArrayElems(cv, count + 1, n - count);
  if (n < count) return InsertArrayElems(cv, n + 1, count - n);
  return kDS_OK;
}

int GetByteInBlob(const champvar& blob, sLONG index, champvar& out) {
  if (blob.fKind != kCV_Blob) {
    out.fKind = kCV_Undefined;
    return kDS_WrongKind;
  }
  out.fKind = kCV_Long;
  out.SetLong(0);
  char** h = blob.GetBlobBlock();
  if (index < 0 || index >= GetHandleSize(h)) return kDS_OutOfRange;
  out.SetLong(uint8_t((*h)[index]));
  return kDS_OK;
}

int SetByteInBlob(champvar& blob, sLONG index, const champvar& value) {
  if (blob.fKind != kCV_Blob) return kDS_WrongKind;
  sLONG v = 0;
  if (!CVToLong(value, &v, false)) return kDS_WrongKind;
  char** h = blob.GetBlobBlock();
  if (index < 0 || index >= GetHandleSize(h)) return kDS_OutOfRange;
  (*h)[index] = char(uint8_t(v));
  return kDS_OK;
}

int SetBlobSize(champvar& blob, sLONG size, bool fill, uint8_t fillByte) {
  if (blob.fKind != kCV_Blob) return kDS_WrongKind;
  if (size < 0) return kDS_InvalidArgument;
  char** h = blob.GetBlobBlock();
  if (!h) {
    if (size == 0) return kDS_OK;
    h = fill ? nouvhandle(size, fillByte) : nouvhandle(size, 0);
    if (!h) {
      blob.SetBlob(0, nullptr);
      return kDS_MemoryFull;
    }
  } else {
    int err = fill ? sethsize(h, size, fillByte) : sethsize(h, size, 0);
    if (err != 0) return kDS_MemoryFull;
  }
  blob.SetBlob(size, h);
  return kDS_OK;
}

}  // namespace q7
