// The resources of a structure file: byte records by four-character type and ID.
#pragma once

#include <limits>
#include <vector>

#include "platform/bedrock/errors/VError.h"

namespace q7 {

class CPseudoResContainer {
 public:
  virtual ~CPseudoResContainer() = default;
  // The bytes of the resource; false when there is none.
  virtual bool GetRes(vkit::OsType type, vkit::sWORD id, std::vector<uint8_t>& outData) const = 0;
  // Stores the bytes as the resource of that type and ID, replacing an older one.
  virtual vkit::VError AddRes(vkit::OsType type, vkit::sWORD id, const void* data, vkit::VSize size) = 0;

  // The same with 32-bit IDs, as method code ("CCQ7") numbers its resources. A container
  // that only knows 16-bit IDs serves the IDs that fit in them.
  // The bytes of the resource; false when there is none or it cannot be read.
  virtual bool GetResData(vkit::OsType type, vkit::sLONG id, std::vector<uint8_t>& outData) const {
    return _Fits16(id) && GetRes(type, vkit::sWORD(id), outData);
  }
  // Adds the resource, or replaces it; 0 or the container's negative result code.
  virtual vkit::sWORD AddResData(vkit::OsType type, vkit::sLONG id, const void* data, vkit::VSize size) {
    if (!_Fits16(id)) return -1;
    return AddRes(type, vkit::sWORD(id), data, size) == vkit::VE_OK ? 0 : -1;
  }
  // An ID that no resource of the type carries; *outError (may be null) gets -9 when there
  // is none (the answer is then 0), else 0. This default hands out the lowest free
  // 16-bit ID; containers that reserve handed-out IDs override it.
  virtual vkit::sLONG UniqueID32(vkit::OsType type, vkit::sWORD* outError) {
    std::vector<uint8_t> data;
    for (vkit::sLONG id = 1; id <= std::numeric_limits<vkit::sWORD>::max(); ++id) {
      if (!GetResData(type, id, data)) {
        if (outError) *outError = 0;
        return id;
      }
    }
    if (outError) *outError = -9;
    return 0;
  }

 private:
  static bool _Fits16(vkit::sLONG id) {
    return id >= std::numeric_limits<vkit::sWORD>::min() && id <= std::numeric_limits<vkit::sWORD>::max();
  }
};

}  // namespace q7
