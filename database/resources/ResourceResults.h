// Result codes of the structure resource layer (16-bit, widened where an API answers 32 bits).
#pragma once

#include "platform/bedrock/kernel/VTypes.h"

namespace q7 {

enum : vkit::sWORD {
  kRes_OK = 0,
  kRes_Refused = -1,       // the store refused, or the container does not offer the operation
  kRes_MapNotBuilt = -2,   // a legacy file's map could not be built
  kRes_UnknownHandle = -3, // not a resource of any container; a legacy file: resource absent
  kRes_NoContainer = -4,   // no current container; an update of a closed or read-only legacy file
  kRes_NotFound = -5,
  kRes_NoData = -6,        // the row exists without stored data (client caches)
  kRes_ReadOnly = -8,
  kRes_NoUnusedID = -9,
  kRes_IOError = -36,      // input/output error of a legacy file
  kRes_OutOfMemory = -108,
  kRes_TooOld = 4,         // a legacy file of a format older than this program reads
};

// Resource-change notification codes (also the kinds of the server's resource actions).
enum : vkit::sWORD {
  kResChanged_Data = 1,
  kResChanged_Name = 2,
  kResChanged_Added = 3,
  kResChanged_Removed = 4,
  kResChanged_TypeRemoved = 5,
};

}  // namespace q7
