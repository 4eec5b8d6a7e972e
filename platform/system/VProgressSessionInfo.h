// A snapshot of a progress indicator: its sessions, outermost first.
#pragma once

#include <vector>

#include "platform/bedrock/kernel/VTypes.h"
#include "platform/bedrock/text/VString.h"

namespace vkit {

struct VProgressIndicatorInfo {
  VString fMessage;
  sLONG8 fValue = 0;
  sLONG8 fMaxValue = -1;  // -1: not known
  bool fInterruptible = false;
};

struct VProgressSessionInfo {
  std::vector<VProgressIndicatorInfo> fSessions;
  uLONG fChangeStamp = 0;  // changes with every change of the indicator
  bool fStopRequested = false;

  // How far the whole work is, 0 to 100: each inner session is one step of the session around
  // it. A session whose maximum is not known counts as not started.
  Real GetPercentDone() const;
};

}  // namespace vkit
