// What the language error of a plug-in that did not load reads of the plug-in.
#pragma once

#include "platform/bedrock/text/VString.h"

namespace q7 {

class IPluginLoadFailure {
 public:
  virtual ~IPluginLoadFailure() = default;
  // Why the plug-in could not be loaded.
  virtual void GetFailureMessage(vkit::VString& out) const = 0;
  virtual void GetName(vkit::VString& out) const = 0;
  // The short version text, empty when the plug-in has none.
  virtual void GetShortVersion(vkit::VString& out) const = 0;
};

}  // namespace q7
