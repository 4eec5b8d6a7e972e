#include "language/values/forms/PluginPictures.h"

#include <cstring>
#include <vector>

#include "language/values/arrays/ArrayLayout.h"
#include "language/values/arrays/ArrayStorage.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/forms/PluginArrayRows.h"
#include "language/values/runtime/MacHandles.h"
#include "platform/pigment/VPicture.h"

namespace q7 {

using vkit::VPicture;

namespace {

constexpr sLONG kRefSize = sLONG(sizeof(void*));

// The slots of elements 0 to n of a one-dimensional array's block.
sLONG SlotCount(const champvar& cv) { return cv.GetBlock() ? GetArraySize(cv) + 1 : 0; }

// One picture array: every element through f into a new block of references; the cell
// takes the block. Memory failure: the cell becomes undefined.
template <class F>
int ConvertElements(champvar& cv, bool release, F f) {
  sLONG slots = SlotCount(cv);
  char** block = nouvhandle(std::max<sLONG>(slots, 1) * kRefSize, 0);
  if (!block) {
    cv.fKind = kCV_Undefined;
    return -3;
  }
  char** old = cv.GetBlock();
  for (sLONG i = 0; i < slots; ++i) {
    void* in = LoadPacked<void*>(*old + size_t(i) * kRefSize);
    StorePacked(*block + size_t(i) * kRefSize, f(in));
  }
  cv.SetBlock(block);
  if (release && old) effhandle(old);
  return 0;
}

void* PictureToHandle(void* in, bool release) {
  auto* picture = static_cast<VPicture*>(in);
  char** handle = picture && !picture->IsEmpty() ? GetPicHandle(*picture) : nullptr;
  if (release) delete picture;
  return handle;
}

void* HandleToPicture(void* in, bool release) {
  auto** handle = static_cast<char**>(in);
  auto* picture = new VPicture;
  PictureFromPicHandle(handle, *picture);
  if (release && handle) effhandle(handle);
  return picture;
}

}  // namespace

char** GetPicHandle(const VPicture& picture) {
  std::vector<uint8_t> blob;
  picture.SaveToBlob(blob);
  if (blob.size() > size_t(INT32_MAX)) return nullptr;
  char** handle = nouvhandle(int(blob.size()));
  if (handle && !blob.empty()) std::memcpy(*handle, blob.data(), blob.size());
  return handle;
}

void PictureFromPicHandle(char** handle, VPicture& picture) {
  picture.Clear();
  if (!handle || !*handle) return;
  sLONG size = GetHandleSize(handle);
  if (size <= 0) return;
  if (!VPicture::IsVPictureData(*handle, vkit::VSize(size)) ||
      picture.LoadFromBlob(*handle, vkit::VSize(size)) != vkit::VE_OK)
    picture.FromPtr(*handle, vkit::VSize(size));
}

int ConvertVPictureToPicHandle(champvar& cv, bool release, bool* changed) {
  if (changed) *changed = false;
  int err = 0;
  if (cv.fKind == kCV_Picture) {
    VPicture* picture = cv.GetPicture();
    char** handle = picture && !picture->IsEmpty() ? GetPicHandle(*picture) : nullptr;
    if (release) delete picture;
    cv.Set(uint32_t(handle ? GetHandleSize(handle) : 0), 0);
    cv.Set(handle, 4);
  } else if (cv.fKind == kCV_ArrayPicture) {
    err = ConvertElements(cv, release, [release](void* in) { return PictureToHandle(in, release); });
  } else if (RowsOfKind(cv, kCV_ArrayPicture)) {
    err = ConvertRows(cv, release, [release](champvar& row) {
      return ConvertElements(row, release, [release](void* in) { return PictureToHandle(in, release); });
    });
  } else {
    return 0;
  }
  if (changed) *changed = true;
  return err;
}

int TestConvertVPictureToPicHandle(const champvar& cv, bool* needs) {
  *needs = cv.fKind == kCV_Picture || cv.fKind == kCV_ArrayPicture || RowsOfKind(cv, kCV_ArrayPicture);
  return 0;
}

int ConvertPicHandleToVPicture(champvar& cv, bool /*flagA*/, bool release, bool /*flagB*/, bool* changed) {
  if (changed) *changed = false;
  int err = 0;
  if (cv.fKind == kCV_Picture) {
    auto* handle = cv.Get<char**>(4);
    cv.SetPicture(static_cast<VPicture*>(HandleToPicture(handle, release)));
  } else if (cv.fKind == kCV_ArrayPicture) {
    err = ConvertElements(cv, release, [release](void* in) { return HandleToPicture(in, release); });
  } else if (RowsOfKind(cv, kCV_ArrayPicture)) {
    char** oldRows = cv.GetBlock();
    err = ConvertRows(cv, false, [release](champvar& row) {
      return ConvertElements(row, release, [release](void* in) { return HandleToPicture(in, release); });
    });
    if (release && oldRows != cv.GetBlock()) effhandle(oldRows);
  } else {
    return 0;
  }
  if (changed) *changed = true;
  return err;
}

int ConvertVPictureArrayToPicHandleArray(const champvar& from, champvar& to, bool release) {
  to = from;
  bool changed = false;
  return ConvertVPictureToPicHandle(to, release, &changed);
}

int ConvertPicHandleArrayToVPictureArray(const champvar& from, champvar& to, bool release) {
  to = from;
  bool changed = false;
  return ConvertPicHandleToVPicture(to, false, release, true, &changed);
}

bool PrepareCVForExport(champvar& cv) {
  auto prepareArray = [](champvar& array) {
    char** block = array.GetBlock();
    if (!block) return true;
    sLONG size = ArrayElementSize(kCV_ArrayUnicode, block);
    for (sLONG i = GetArraySize(array); i >= 0; --i) {
      uint8_t* e = ArrayElementPtr(block, kCV_ArrayUnicode, size, i);
      auto s = LoadPacked<vkit::VInlineString>(e);
      bool ok = s.PrepareForExport();
      StorePacked(e, s);
      if (!ok) return false;
    }
    return true;
  };
  if (cv.fKind == kCV_Unicode) {
    auto s = cv.GetInline();
    bool ok = s.PrepareForExport();
    cv.SetInline(s);
    return ok;
  }
  if (cv.fKind == kCV_ArrayUnicode) return prepareArray(cv);
  if (RowsOfKind(cv, kCV_ArrayUnicode)) {
    for (sLONG r = GetArraySize(cv); r >= 0; --r) {
      champvar row;
      LoadRow(*cv.GetBlock() + size_t(r) * kArrayRecordSize, row);
      if (!prepareArray(row)) return false;
    }
  }
  return true;
}

void CheckInlineStringAfterPluginCall(vkit::VInlineString& text) {
  if (!text.fString) {
    text.fLength = 0;
    return;
  }
  if (text.fLength > text.fMaxLength) text.fLength = text.fMaxLength;
  if (text.fLength < 0) text.fLength = 0;
  text.fString[text.fLength] = 0;
}

}  // namespace q7
