#include "language/values/conversions/ToolboxValues.h"

#include <limits>
#include <memory>
#include <new>

#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/runtime/MacHandles.h"
#include "platform/bedrock/text/VString.h"
#include "platform/bedrock/time/VDuration.h"
#include "platform/bedrock/time/VTime.h"
#include "platform/bedrock/values/VBlobWithPtr.h"
#include "platform/bedrock/values/VBoolean.h"
#include "platform/bedrock/values/VEmpty.h"
#include "platform/bedrock/values/VLong.h"
#include "platform/bedrock/values/VLong8.h"
#include "platform/bedrock/values/VObjectValue.h"
#include "platform/bedrock/values/VReal.h"
#include "platform/bedrock/values/VUUID.h"
#include "platform/bedrock/values/VWord.h"
#include "platform/pigment/VPicture.h"

namespace q7 {

using namespace vkit;

namespace {

void _DateToTime(const datum& d, VTime& t) {
  if (d.day == 0 && d.month == 0 && d.year == 0) t.SetNull(true);
  else t.FromUTCTime(d.year, d.month, d.day);
}

// Copies the cell's bytes into a BLOB value; -4 (and an empty BLOB) when they don't fit.
int _FillBlob(const champvar& cv, VBlob& blob) {
  char** h = cv.GetBlobBlock();
  VSize size = VSize(GetHandleSize(h));
  if (blob.SetSize(size) != VE_OK) {
    blob.SetSize(0);
    return kDS_NotAvailable;
  }
  if (size > 0 && blob.PutData(*h, size, 0) != VE_OK) {
    blob.SetSize(0);
    return kDS_NotAvailable;
  }
  blob.SetNull(false);
  return kDS_OK;
}

}  // namespace

int CVToVValue(const champvar& cv, VValueSingle** out) {
  *out = nullptr;
  switch (cv.fKind) {
    case kCV_String:
    case kCV_StrFix:
    case kCV_Text:
    case kCV_Unicode: {
      auto* s = new VString();
      CVToString(cv, *s);
      *out = s;
      return kDS_OK;
    }
    case kCV_Real: *out = new VReal(cv.GetReal()); return kDS_OK;
    case kCV_Boolean: *out = new VBoolean(cv.GetBool()); return kDS_OK;
    case kCV_Short: *out = new VWord(cv.GetShort()); return kDS_OK;
    case kCV_Long: *out = new VLong(cv.GetLong()); return kDS_OK;
    case kCV_Long8: *out = new VLong8(cv.GetLong8()); return kDS_OK;
    case kCV_Date: {
      auto* t = new VTime();
      _DateToTime(cv.GetDate(), *t);
      *out = t;
      return kDS_OK;
    }
    case kCV_Time: *out = new VDuration(sLONG8(cv.GetLong()) * 1000); return kDS_OK;
    case kCV_Picture: {
      auto* p = new VPicture();
      if (cv.GetPicture()) p->FromVPicture_Retain(*cv.GetPicture());
      *out = p;
      return kDS_OK;
    }
    case kCV_Blob: {
      auto* b = new VBlobWithPtr();
      *out = b;
      return _FillBlob(cv, *b);
    }
    case kCV_Object: {
      auto* ov = new (std::nothrow) VObjectValue();
      if (!ov) return kDS_NotAvailable;
      ov->SetJSONValue(VJSONValue(cv.GetObject()));
      *out = ov;
      return kDS_OK;
    }
    case kCV_Null: *out = new VEmpty(); return kDS_OK;
    default: return kDS_WrongKind;
  }
}

int CVToVValue(const champvar& cv, VValueSingle& value) {
  ValueKind vk = value.GetValueKind();
  switch (cv.fKind) {
    case kCV_String:
    case kCV_StrFix:
    case kCV_Text:
    case kCV_Unicode:
      if (vk != VK_STRING) return kDS_WrongKind;
      CVToString(cv, static_cast<VString&>(value));
      return kDS_OK;
    case kCV_Real:
      if (vk != VK_REAL && vk != VK_FLOAT) return kDS_WrongKind;
      value.FromReal(cv.GetReal());
      return kDS_OK;
    case kCV_Date:
      if (vk != VK_TIME) return kDS_WrongKind;
      _DateToTime(cv.GetDate(), static_cast<VTime&>(value));
      return kDS_OK;
    case kCV_Boolean:
      if (vk != VK_BOOLEAN) return kDS_WrongKind;
      value.FromBoolean(cv.GetBool());
      return kDS_OK;
    case kCV_Short:
      if (vk != VK_WORD) return kDS_WrongKind;
      value.FromLong(cv.GetShort());
      return kDS_OK;
    case kCV_Long:
      if (vk != VK_BYTE && vk != VK_LONG && vk != VK_LONG8 && vk != VK_SUBTABLE_KEY) return kDS_WrongKind;
      value.FromLong(cv.GetLong());
      return kDS_OK;
    case kCV_Picture:
      if (vk != VK_IMAGE) return kDS_WrongKind;
      if (cv.GetPicture()) static_cast<VPicture&>(value).FromVPicture_Retain(*cv.GetPicture());
      else static_cast<VPicture&>(value).Clear();
      return kDS_OK;
    case kCV_Time:
      if (vk != VK_DURATION) return kDS_WrongKind;
      static_cast<VDuration&>(value).FromNbSeconds(cv.GetLong());
      return kDS_OK;
    case kCV_Long8:
      if (vk != VK_LONG8) return kDS_WrongKind;
      value.FromLong8(cv.GetLong8());
      return kDS_OK;
    case kCV_Blob:
      if (vk != VK_BLOB) return kDS_WrongKind;
      return _FillBlob(cv, static_cast<VBlob&>(value));
    case kCV_Object: {
      if (vk != VK_OBJECT) return kDS_WrongKind;
      auto* ov = dynamic_cast<VObjectValue*>(&value);
      if (!ov || ov->SetJSONValue(VJSONValue(cv.GetObject())) != VE_OK) return kDS_NotAvailable;
      return kDS_OK;
    }
    default: return kDS_WrongKind;
  }
}

int VValueToCV(const VValueSingle& value, champvar& cv) {
  bool null = value.IsNull();
  switch (value.GetValueKind()) {
    case VK_BOOLEAN:
      cv.fKind = kCV_Boolean;
      cv.SetBool(!null && value.GetBoolean());
      return kDS_OK;
    case VK_BYTE:
    case VK_WORD:
    case VK_LONG:
    case VK_SUBTABLE_KEY:
      cv.fKind = kCV_Long;
      cv.SetLong(null ? 0 : value.GetLong());
      return kDS_OK;
    case VK_LONG8:
      cv.fKind = kCV_Long8;
      cv.SetLong8(null ? 0 : value.GetLong8());
      return kDS_OK;
    case VK_REAL:
    case VK_FLOAT:
      cv.fKind = kCV_Real;
      cv.SetReal(null ? 0 : value.GetReal());
      return kDS_OK;
    case VK_TIME: {
      cv.fKind = kCV_Date;
      datum d{0, 0, 0};
      if (!null) static_cast<const VTime&>(value).GetUTCDate(d.year, d.month, d.day);
      cv.SetDate(d);
      return kDS_OK;
    }
    case VK_DURATION: {
      sLONG8 seconds = null ? 0 : static_cast<const VDuration&>(value).ConvertToSeconds();
      bool fits = seconds >= std::numeric_limits<sLONG>::min() && seconds <= std::numeric_limits<sLONG>::max();
      cv.fKind = kCV_Time;
      cv.SetLong(fits ? sLONG(seconds) : 0);
      return kDS_OK;
    }
    case VK_STRING:
      return VStringToCV(null ? VString() : static_cast<const VString&>(value), cv);
    case VK_UUID: {
      VString text;
      if (!null) value.GetString(text);
      return VStringToCV(text, cv);
    }
    case VK_BLOB: {
      const auto& blob = static_cast<const VBlob&>(value);
      cv.fKind = kCV_Blob;
      cv.SetBlob(0, nullptr);
      VSize size = null ? 0 : blob.GetSize();
      if (size == 0) return kDS_OK;
      if (size > VSize(kMaxBlockSize)) return kDS_MemoryFull;
      char** h = nouvhandle(sLONG(size));
      if (!h) return kDS_MemoryFull;
      VSize copied = 0;
      if (blob.GetData(*h, size, 0, &copied) != VE_OK || copied != size) {
        effhandle(h);
        return kDS_NotAvailable;
      }
      cv.SetBlob(sLONG(size), h);
      return kDS_OK;
    }
    case VK_IMAGE: {
      cv.fKind = kCV_Picture;
      cv.SetPicture(new VPicture(static_cast<const VPicture&>(value)));
      return kDS_OK;
    }
    case VK_OBJECT: {
      cv.fKind = kCV_Object;
      cv.SetObject(nullptr);
      auto* ov = dynamic_cast<const VObjectValue*>(&value);
      VJSONValue json;
      if (!ov || ov->GetJSONValue(json) != VE_OK) return kDS_NotAvailable;
      cv.SetObject(RetainRefCountable(json.GetObject()));
      return kDS_OK;
    }
    default:
      cv.fKind = kCV_Undefined;
      return kDS_WrongKind;
  }
}

}  // namespace q7
