// The size of the database engine's cache.
#pragma once

#include "platform/bedrock/kernel/VTypes.h"

namespace q7 {

// The best cache for this machine, in bytes: percentage of the physical memory left after
// reserved, kept within [minimum, maximum] (maximum raised to minimum); the minimum when no
// memory is left. Sizes in bytes.
vkit::sLONG8 ComputeDatabaseBestCacheSize(vkit::sLONG8 maximum, vkit::sLONG8 minimum, vkit::sLONG8 reserved,
                                          vkit::sLONG percentage, vkit::sLONG8 physicalMemory);

}  // namespace q7
