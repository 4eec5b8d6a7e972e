// The fields of the structure's "Resources" table, by number.
#pragma once

#include "platform/bedrock/kernel/VTypes.h"

namespace q7::ResourceTable {

enum Field : vkit::sLONG { kType = 1, kID, kData, kNative, kStamp, kOptions, kName, kAttributes, kTime };

}  // namespace q7::ResourceTable
