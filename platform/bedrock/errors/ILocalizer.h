// Turns an error code of one component into its message.
#pragma once

#include "platform/bedrock/errors/VError.h"

namespace vkit {

class VString;

class ILocalizer {
 public:
  virtual ~ILocalizer() = default;
  // Fills outMessage and returns true when the code is known.
  virtual bool LocalizeErrorMessage(VError error, VString& outMessage) = 0;
};

}  // namespace vkit
