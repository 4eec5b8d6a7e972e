// One entry of the toolbox logger: a level, the component that logs, the text.
#pragma once

#include "platform/bedrock/kernel/VTypes.h"
#include "platform/bedrock/text/VString.h"

namespace vkit {

// Levels as numbered by the logger; a listener's level filter has bit (1 << level) set for
// each level it accepts (0xE0: warnings, errors and fatal errors).
enum EMessageLevel : sLONG {
  EML_Dump = 0,
  EML_Trace = 1,
  EML_Debug = 2,
  EML_Assert = 3,
  EML_Information = 4,
  EML_Warning = 5,
  EML_Error = 6,
  EML_Fatal = 7,
};

struct VLogEntry {
  EMessageLevel fLevel = EML_Information;
  OsType fComponent = 0;  // the signature of who logs ('APPL'...), 0 when none
  VString fMessage;
};

}  // namespace vkit
