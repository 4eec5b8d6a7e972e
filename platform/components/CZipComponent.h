// The 'Zip ' component: gzip members (RFC 1952) made and read with zlib, at the best
// (option 25, XFL 2) or the fastest (option 17, XFL 4) level.
#pragma once

#include "platform/bedrock/streams/VStream.h"
#include "platform/components/CComponent.h"

namespace vkit {

constexpr OsType kZipComponentType = FourCC("Zip ");
// The compress options: best and fastest compression.
constexpr sLONG kZipOptionBest = 25;
constexpr sLONG kZipOptionFast = 17;
// Errors of the component: an option it does not know, data that is no gzip member, an
// expansion past the largest size asked for.
constexpr VError VE_ZIP_BAD_OPTION = VKIT_ERROR(1420);
constexpr VError VE_ZIP_BAD_DATA = VKIT_ERROR(1421);
constexpr VError VE_ZIP_TOO_LARGE = VKIT_ERROR(1422);

class CZipComponent : public CComponent {
 public:
  OsType GetComponentType() const override { return kZipComponentType; }
  // Writes one gzip member of the bytes to the stream (open for writing).
  virtual VError CompressMemory(const void* bytes, VSize count, sLONG option, VStream* out) = 0;
  // Writes the bytes of the gzip member to the stream; refuses to produce more than
  // maxSize bytes (a member claiming more is not read further).
  virtual VError ExpandMemory(const void* bytes, VSize count, VStream* out, VSize maxSize) = 0;
  // Expands the gzip member straight into the buffer (for a size known beforehand, as the
  // member's trailer gives it): VE_ZIP_TOO_LARGE when the member holds more than size
  // bytes; produced receives the bytes written.
  virtual VError ExpandMemoryInto(const void* bytes, VSize count, void* out, VSize size, VSize* produced) = 0;
};

// Registers the program's 'Zip ' creator (idempotent).
void RegisterZipComponent();

}  // namespace vkit
