// A logger listener writing to the system log (syslog), under an identifier.
#pragma once

#include "platform/system/ILogListener.h"

namespace vkit {

class VSysLogOutput : public ILogListener {
 public:
  // The identifier names the program in the system log (the product name).
  explicit VSysLogOutput(const VString& inIdentifier);

  void Put(const VLogEntry& inEntry) override;

  // The syslog priority of a level.
  static int GetPriority(EMessageLevel inLevel);
};

}  // namespace vkit
