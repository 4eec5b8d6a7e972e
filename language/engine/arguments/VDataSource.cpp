#include "language/engine/arguments/VDataSource.h"

#include <cstring>

#include "language/values/conversions/CellConversions.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/forms/JSONValues.h"
#include "language/values/pointers/PointerRecord.h"
#include "language/values/pointers/VQ7Pointer.h"
#include "language/values/runtime/MacHandles.h"
#include "language/values/text/LegacyText.h"
#include "platform/pigment/VPicture.h"

namespace q7 {

namespace {
// A cell freed when it goes out of scope.
struct OwnedCell {
  champvar fCell;
  OwnedCell() { fCell.fKind = kCV_Undefined; }
  ~OwnedCell() { effcv(fCell); }
};
}  // namespace

int VDataSource::GetAs(uint8_t kind, sWORD length, champvar& out) {
  out.fKind = kCV_Undefined;
  OwnedCell v;
  if (int err = GetValue(v.fCell); err != kDS_OK) return err;
  if (v.fCell.GetKind() == kind && kind != kCV_StrFix) {
    copy2cv(v.fCell, out);
    v.fCell.fKind = kCV_Undefined;  // handed over
    return kDS_OK;
  }
  if (!copycv_adjustetype_uninitialized(v.fCell, out, kind, length, 0)) {
    out.fKind = kCV_Undefined;
    return kDS_WrongKind;
  }
  return kDS_OK;
}

int VDataSource::GetLong(sLONG& out) {
  OwnedCell v;
  int err = GetAs(kCV_Long, 0, v.fCell);
  if (err == kDS_OK) out = v.fCell.GetLong();
  return err;
}

int VDataSource::GetReal(Real& out) {
  OwnedCell v;
  int err = GetAs(kCV_Real, 0, v.fCell);
  if (err == kDS_OK) out = v.fCell.GetReal();
  return err;
}

int VDataSource::GetBool(bool& out) {
  OwnedCell v;
  int err = GetAs(kCV_Boolean, 0, v.fCell);
  if (err == kDS_OK) out = v.fCell.GetBool();
  return err;
}

int VDataSource::GetDate(datum& out) {
  OwnedCell v;
  int err = GetAs(kCV_Date, 0, v.fCell);
  if (err == kDS_OK) out = v.fCell.GetDate();
  return err;
}

int VDataSource::GetTime(sLONG& out) {
  OwnedCell v;
  if (int err = GetValue(v.fCell); err != kDS_OK) return err;
  // A time reads from a time or any integer number of seconds.
  switch (v.fCell.GetKind()) {
    case kCV_Time:
    case kCV_Long: out = v.fCell.GetLong(); return kDS_OK;
    case kCV_Short: out = v.fCell.GetShort(); return kDS_OK;
    default: break;
  }
  OwnedCell n;
  if (!copycv_adjustetype_uninitialized(v.fCell, n.fCell, kCV_Long, 0, 0)) {
    n.fCell.fKind = kCV_Undefined;
    return kDS_WrongKind;
  }
  out = n.fCell.GetLong();
  return kDS_OK;
}

int VDataSource::GetString(vkit::VString& out) {
  OwnedCell v;
  if (int err = GetValue(v.fCell); err != kDS_OK) return err;
  return CVToString(v.fCell, out) ? kDS_OK : kDS_WrongKind;
}

int VDataSource::GetMacPString(uint8_t* pascalText, sLONG size) {
  OwnedCell v;
  if (int err = GetValue(v.fCell); err != kDS_OK) return err;
  return CVToMacPString(v.fCell, pascalText, size, true) ? kDS_OK : kDS_WrongKind;
}

int VDataSource::GetTextHandle(char*** outBlock) {
  *outBlock = nullptr;
  OwnedCell v;
  if (int err = GetValue(v.fCell); err != kDS_OK) return err;
  if (!IsAlphaKind(v.fCell.GetKind())) return kDS_WrongKind;
  return CVToMacTextHandle(v.fCell, outBlock) ? kDS_OK : kDS_MemoryFull;
}

int VDataSource::GetPicture(vkit::VPicture& out) {
  OwnedCell v;
  if (int err = GetValue(v.fCell); err != kDS_OK) return err;
  if (v.fCell.GetKind() != kCV_Picture) return kDS_WrongKind;
  if (const vkit::VPicture* p = v.fCell.GetPicture()) out = *p;
  else out.Clear();
  return kDS_OK;
}

int VDataSource::GetPointer(vkit::VRefPtr<VQ7Pointer>& out) {
  OwnedCell v;
  if (int err = GetValue(v.fCell); err != kDS_OK) return err;
  switch (v.fCell.GetKind()) {
    case kCV_Pointer:
      out.Set(const_cast<VQ7Pointer*>(VQ7Pointer::FromCell(v.fCell)));
      return kDS_OK;
    case kCV_LegacyPointer: {
      char** block = v.fCell.GetRecordBlock();
      if (!block || GetHandleSize(block) < kLegacyPointerRecordSize) {
        out.Clear();
        return kDS_OK;
      }
      out = vkit::AdoptRef(VQ7Pointer::CreateFromLegacy(*block));
      return kDS_OK;
    }
    case kCV_Null:
      out.Clear();
      return kDS_OK;
    default: return kDS_WrongKind;
  }
}

int VDataSource::GetBlobCopy(char*** outBlock) {
  *outBlock = nullptr;
  OwnedCell v;
  if (int err = GetValue(v.fCell); err != kDS_OK) return err;
  if (v.fCell.GetKind() != kCV_Blob) return kDS_WrongKind;
  // The copy is ours: hand its block over.
  *outBlock = v.fCell.GetBlobBlock();
  v.fCell.SetBlob(0, nullptr);
  return kDS_OK;
}

int VDataSource::GetJSON(vkit::VJSONValue& out) {
  OwnedCell v;
  if (int err = GetValue(v.fCell); err != kDS_OK) return err;
  return CVToVJSONValue(v.fCell, out, IsLocalDates());
}

int VDataSource::GetObject(vkit::VRefPtr<vkit::VJSONObject>& out) {
  OwnedCell v;
  if (int err = GetValue(v.fCell); err != kDS_OK) return err;
  if (v.fCell.GetKind() == kCV_Null) {
    out.Clear();
    return kDS_OK;
  }
  if (v.fCell.GetKind() != kCV_Object) return kDS_WrongKind;
  out.Set(v.fCell.GetObject());
  return kDS_OK;
}

int VDataSource::GetCollection(vkit::VRefPtr<vkit::VJSONArray>& out) {
  OwnedCell v;
  if (int err = GetValue(v.fCell); err != kDS_OK) return err;
  if (v.fCell.GetKind() == kCV_Null) {
    out.Clear();
    return kDS_OK;
  }
  if (v.fCell.GetKind() != kCV_Collection) return kDS_WrongKind;
  out.Set(v.fCell.GetCollection());
  return kDS_OK;
}

int VDataSource::SetLong(sLONG v) {
  champvar c;
  BuildEmptyCV(kCV_Long, 0, c);
  c.SetLong(v);
  return SetValue(c);
}

int VDataSource::SetBool(bool v) {
  champvar c;
  BuildEmptyCV(kCV_Boolean, 0, c);
  c.SetBool(v);
  return SetValue(c);
}

int VDataSource::SetTime(sLONG seconds) {
  champvar c;
  BuildEmptyCV(kCV_Time, 0, c);
  c.SetLong(seconds);
  return SetValue(c);
}

int VDataSource::SetDate(const datum& d) {
  champvar c;
  BuildEmptyCV(kCV_Date, 0, c);
  c.SetDate(d);
  return SetValue(c);
}

int VDataSource::SetReal(Real v) {
  champvar c;
  BuildEmptyCV(kCV_Real, 0, c);
  c.SetReal(v);
  return SetValue(c);
}

int VDataSource::SetString(const vkit::VString& text) {
  champvar c;
  if (VStringToCV(text, c) != 0) {
    effcv(c);
    return kDS_MemoryFull;
  }
  return SetValue(c);
}

int VDataSource::SetMacBytes(const void* bytes, sLONG length) {
  if (length < 0 || (length > 0 && !bytes)) return kDS_InvalidArgument;
  vkit::VString text;
  if (!MacStringToVString(bytes, length, text)) return kDS_MemoryFull;
  return SetString(text);
}

int VDataSource::SetBlob(char** block) {
  champvar c;
  c.fKind = kCV_Blob;
  c.fFlag = 0;
  c.SetBlob(block ? GetHandleSize(block) : 0, block);
  return SetValue(c);
}

int VDataSource::SetBlobBytes(const void* bytes, sLONG length) {
  if (length < 0 || (length > 0 && !bytes)) return kDS_InvalidArgument;
  char** block = nullptr;
  if (length > 0) {
    block = nouvhandle(length);
    if (!block) return kDS_MemoryFull;
    std::memcpy(*block, bytes, size_t(length));
  }
  return SetBlob(block);
}

int VDataSource::SetPicture(const vkit::VPicture& picture) {
  champvar c;
  c.fKind = kCV_Picture;
  c.fFlag = 0;
  c.SetPicture(new vkit::VPicture(picture));
  return SetValue(c);
}

int VDataSource::SetPointer(const VQ7Pointer* pointer) {
  champvar c;
  c.fKind = kCV_Pointer;
  c.fFlag = 0;
  if (pointer) pointer->Retain();
  c.SetPointer(pointer);
  return SetValue(c);
}

int VDataSource::SetObject(vkit::VJSONObject* object) {
  champvar c;
  c.fKind = kCV_Object;
  c.fFlag = 0;
  if (object) object->Retain();
  c.SetObject(object);
  return SetValue(c);
}

int VDataSource::SetCollection(vkit::VJSONArray* array) {
  champvar c;
  c.fKind = kCV_Collection;
  c.fFlag = 0;
  if (array) array->Retain();
  c.SetCollection(array);
  return SetValue(c);
}

int VDataSource::SetJSON(const vkit::VJSONValue& value, uint8_t kind) {
  champvar c;
  BuildEmptyCV(kind, 0, c);
  bool detached = false;
  int err = VJSONValueToCV(value, c, IsLocalDates(), &detached);
  if (err != kDS_OK) {
    effcv(c);
    return err;
  }
  return SetValue(c);
}

}  // namespace q7
