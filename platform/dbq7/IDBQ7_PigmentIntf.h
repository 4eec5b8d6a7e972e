// Picture services the engine asks of its host application.
#pragma once

#include <vector>

#include "platform/bedrock/errors/VError.h"

namespace vkit {

class IDBQ7_PigmentIntf {
 public:
  // Converts picture data to the preferred storage format; false leaves it as it is.
  virtual bool ConvertImageToPreferredFormat(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) = 0;

 protected:
  virtual ~IDBQ7_PigmentIntf() = default;
};

}  // namespace vkit
