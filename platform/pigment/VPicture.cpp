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

namespace vkit {

namespace {

constexpr uint8_t kBlobMagic[4] = {'V', 'P', 'I', 'C'};
constexpr uint8_t kBlobVersion = 1;
constexpr VSize kBlobHeader = 24;

void PutLE32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

uint32_t GetLE32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

}  // namespace

void VPicture::SaveToBlob(std::vector<uint8_t>& out) const {
  out.assign(kBlobMagic, kBlobMagic + 4);
  out.push_back(kBlobVersion);
  out.insert(out.end(), 3, 0);
  PutLE32(out, uint32_t(fSettings.fDrawingMode));
  PutLE32(out, uint32_t(fSettings.fOffsetH));
  PutLE32(out, uint32_t(fSettings.fOffsetV));
  PutLE32(out, uint32_t(GetDataSize()));
  if (fData) out.insert(out.end(), fData->GetBytes().begin(), fData->GetBytes().end());
}

bool VPicture::IsVPictureData(const void* bytes, VSize size) {
  auto* p = static_cast<const uint8_t*>(bytes);
  return p && size >= kBlobHeader && std::memcmp(p, kBlobMagic, 4) == 0 && p[4] == kBlobVersion &&
         GetLE32(p + 20) == size - kBlobHeader;
}

VError VPicture::LoadFromBlob(const void* bytes, VSize size) {
  if (!IsVPictureData(bytes, size)) return VE_STREAM_BAD_DATA;
  auto* p = static_cast<const uint8_t*>(bytes);
  VPictureDrawSettings settings;
  settings.fDrawingMode = sLONG(GetLE32(p + 8));
  settings.fOffsetH = sLONG(GetLE32(p + 12));
  settings.fOffsetV = sLONG(GetLE32(p + 16));
  VError err = EncapsulateBlob(p + kBlobHeader, size - kBlobHeader);
  if (err == VE_OK) fSettings = settings;
  return err;
}

}  // namespace vkit
