// The resources of a structure file: byte records by four-character type and 16-bit ID.
#pragma once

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
};

}  // namespace q7
