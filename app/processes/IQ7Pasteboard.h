// What the language asks of the pasteboard: putting a text or a picture on it. The window
// layer implements it over the system's pasteboard and hands it to the callers that copy.
#pragma once

#include "platform/bedrock/text/VString.h"

namespace vkit {
class VPicture;
}

namespace q7 {

class IQ7Pasteboard {
 public:
  virtual ~IQ7Pasteboard() = default;
  // crMode: how line endings are written (3: the system's own).
  virtual void PutText(const vkit::VString& text, vkit::sLONG crMode) = 0;
  virtual void PutPicture(const vkit::VPicture& picture) = 0;
};

}  // namespace q7
