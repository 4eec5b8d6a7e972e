#include "language/values/arrays/ArrayLayout.h"

#include "language/values/cell/ValueCell.h"
#include "platform/pigment/VPicture.h"

namespace q7 {

sLONG ArrayElementSize(uint8_t kind, char** block) {
  switch (kind) {
    case kCV_ArrayReal:
    case kCV_ArrayPicture:
    case kCV_ArrayLong8:
    case kCV_ArrayObject:
    case kCV_ArrayPointer:
      return 8;
    case kCV_ArrayShort: return 2;
    case kCV_ArrayLong:
    case kCV_ArrayTime:
      return 4;
    case kCV_ArrayDate: return 6;
    case kCV_ArrayText: return kCCRecordSize;
    case kCV_ArrayLegacyPointer: return kLegacyPointerRecordSize;
    case kCV_ArrayBlob: return kBlobElemSize;
    case kCV_ArrayUnicode: return sLONG(sizeof(vkit::VInlineString));
    case kCV_Array2D: return kArrayRecordSize;
    case kCV_ArrayStrFix:
      return block && GetHandleSize(block) >= 2 ? LoadPacked<sWORD>(*block) : 0;
    default: return 0;
  }
}

bool ArrayElementsOwn(uint8_t kind) {
  switch (kind) {
    case kCV_Array2D:
    case kCV_ArrayText:
    case kCV_ArrayPicture:
    case kCV_ArrayBlob:
    case kCV_ArrayUnicode:
    case kCV_ArrayObject:
    case kCV_ArrayPointer:
      return true;
    default: return false;
  }
}

void ReleaseArrayElement(uint8_t kind, uint8_t* e) {
  switch (kind) {
    case kCV_Array2D: {
      champvar row;
      LoadRow(e, row);
      effcv(row);
      StoreRow(e, row);
      std::memset(e, 0, kArrayRecordSize);
      break;
    }
    case kCV_ArrayText: {
      ccrecord r = LoadCCRecord(e);
      effhandle(r.fBlock);
      StoreCCRecord(e, ccrecord{});
      break;
    }
    case kCV_ArrayPicture:
      delete LoadPacked<vkit::VPicture*>(e);
      StorePacked<vkit::VPicture*>(e, nullptr);
      break;
    case kCV_ArrayBlob:
      effhandle(LoadPacked<char**>(e + 4));
      StorePacked<sLONG>(e, 0);
      StorePacked<char**>(e + 4, nullptr);
      break;
    case kCV_ArrayUnicode: {
      auto s = LoadPacked<vkit::VInlineString>(e);
      s.ReleaseBuffer();
      StorePacked(e, s);
      break;
    }
    // Object and pointer elements are cleared before the release, so that nothing sees
    // a released reference.
    case kCV_ArrayObject: {
      auto* ref = LoadPacked<vkit::VJSONObject*>(e);
      StorePacked<vkit::VJSONObject*>(e, nullptr);
      if (ref) ref->Release();
      break;
    }
    case kCV_ArrayPointer: {
      auto* ref = LoadPacked<const vkit::IRefCountable*>(e);
      StorePacked<const vkit::IRefCountable*>(e, nullptr);
      if (ref) ref->Release();
      break;
    }
    default: break;
  }
}

}  // namespace q7
