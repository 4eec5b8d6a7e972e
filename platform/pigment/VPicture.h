// A picture value (kind VK_IMAGE): shared, immutable picture data plus the drawing
// settings of this value. Copies share the data; only the settings are per value.
// The data is kept as the encoded bytes it was made from; decoding and drawing come
// with the codecs.
#pragma once

#include <vector>

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/values/VValue.h"

namespace vkit {

class VMacHandleAllocatorBase;

// The encoded bytes of a picture, shared by every picture value made from them.
class VPictureData : public VRefCountedObject {
 public:
  VPictureData(const void* bytes, VSize size);
  const std::vector<uint8_t>& GetBytes() const { return fBytes; }
  VSize GetDataSize() const { return fBytes.size(); }

 private:
  ~VPictureData() override = default;
  std::vector<uint8_t> fBytes;
};

// How a value draws its data (mode and offsets); copied with the value.
struct VPictureDrawSettings {
  sLONG fDrawingMode = 0;
  sLONG fOffsetH = 0;
  sLONG fOffsetV = 0;
  bool operator==(const VPictureDrawSettings&) const = default;
};

class VPicture : public VValueSingle {
 public:
  VPicture() = default;
  // Shares other's data and copies its settings.
  VPicture(const VPicture& other);
  VPicture& operator=(const VPicture& other);
  ~VPicture() override = default;

  ValueKind GetValueKind() const override { return VK_IMAGE; }
  VPicture* Clone() const override { return new VPicture(*this); }
  void SetNull(bool isNull = true) override;
  void FromValue(const VValueSingle& other) override;
  int CompareToSameKind(const VValueSingle& other, bool diacritical = false) const override;

  // Shares other's data (one more reference) and copies its drawing settings.
  void FromVPicture_Retain(const VPicture& other);
  // Makes the picture hold a copy of the bytes (an empty picture for none).
  VError EncapsulateBlob(const void* bytes, VSize size);
  void Clear();

  // The toolbox picture blob: "VPIC", a version byte, three zero bytes, the drawing mode
  // and offsets (three little-endian int32), the data size (little-endian uint32), the
  // encoded bytes. The form never depends on the machine's byte order.
  void SaveToBlob(std::vector<uint8_t>& out) const;
  static bool IsVPictureData(const void* bytes, VSize size);
  // Reads a blob written by SaveToBlob; VE_STREAM_BAD_DATA (the picture unchanged) when
  // the bytes are not one.
  VError LoadFromBlob(const void* bytes, VSize size);
  // Legacy picture data kept as it is.
  VError FromPtr(const void* bytes, VSize size) { return EncapsulateBlob(bytes, size); }

  bool IsEmpty() const { return !fData; }
  VSize GetDataSize() const { return fData ? fData->GetDataSize() : 0; }
  const VPictureData* GetData() const { return fData.Get(); }
  bool SameDataAs(const VPicture& other) const { return fData.Get() == other.fData.Get(); }
  const VPictureDrawSettings& GetSettings() const { return fSettings; }
  void SetSettings(const VPictureDrawSettings& s) { fSettings = s; }

  // The block allocator of legacy picture data; the caller keeps its reference.
  static void Init(VMacHandleAllocatorBase* allocator);
  static VMacHandleAllocatorBase* GetAllocator();

 private:
  VRefPtr<VPictureData> fData;
  VPictureDrawSettings fSettings;
};

}  // namespace vkit
