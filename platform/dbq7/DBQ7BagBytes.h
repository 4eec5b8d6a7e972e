// The stored form of a value bag in the engine's files (extra properties): the bag's
// stream form, little-endian whatever the machine.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/bedrock/values/VValueBag.h"

namespace vkit {

VError BagToBytes(const VValueBag& bag, std::vector<uint8_t>& out);
// An empty or missing value gives no bag (null) and VE_OK; bytes that are not a bag fail
// with VE_DBQ7_BAD_STREAM.
VError BagFromBytes(const void* data, size_t size, VValueBag** outBag);

}  // namespace vkit
