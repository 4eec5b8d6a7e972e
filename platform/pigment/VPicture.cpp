#include "platform/pigment/VPicture.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/pigment/VMacHandleAllocatorBase.h"

namespace vkit {

namespace {
std::atomic<VMacHandleAllocatorBase*> sAllocator{nullptr};
}

VPictureData::VPictureData(const void* bytes, VSize size)
    : fBytes(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + size) {}

VPicture::VPicture(const VPicture& other) : VValueSingle(other.IsNull()), fData(other.fData), fSettings(other.fSettings) {}

VPicture& VPicture::operator=(const VPicture& other) {
  if (this != &other) FromVPicture_Retain(other);
  return *this;
}

void VPicture::SetNull(bool isNull) {
  VValueSingle::SetNull(isNull);
  if (isNull) fData.Clear();
}

void VPicture::FromValue(const VValueSingle& other) {
  if (other.GetValueKind() == VK_IMAGE)
    FromVPicture_Retain(static_cast<const VPicture&>(other));
  else
    Clear();
}

int VPicture::CompareToSameKind(const VValueSingle& other, bool) const {
  if (other.GetValueKind() != VK_IMAGE) return 1;
  const auto& o = static_cast<const VPicture&>(other);
  if (SameDataAs(o)) return 0;
  static const std::vector<uint8_t> kNone;
  const auto& a = fData ? fData->GetBytes() : kNone;
  const auto& b = o.fData ? o.fData->GetBytes() : kNone;
  return a < b ? -1 : (a == b ? 0 : 1);
}

void VPicture::FromVPicture_Retain(const VPicture& other) {
  fData = other.fData;
  fSettings = other.fSettings;
  fIsNull = other.fIsNull;
}

VError VPicture::EncapsulateBlob(const void* bytes, VSize size) {
  fIsNull = false;
  if (!bytes || size == 0) {
    fData.Clear();
    return VE_OK;
  }
  fData = AdoptRef(new VPictureData(bytes, size));
  return VE_OK;
}

void VPicture::Clear() {
  fData.Clear();
  fSettings = VPictureDrawSettings();
}

void VPicture::Init(VMacHandleAllocatorBase* allocator) { sAllocator.store(allocator); }

VMacHandleAllocatorBase* VPicture::GetAllocator() { return sAllocator.load(); }

}  // namespace vkit
