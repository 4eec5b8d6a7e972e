// Text to and from BLOBs in a character set, and the memory blocks whose bytes the
// "memory_address" set may copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "language/engine/context/RuntimeLink.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

// The pseudo character sets (names after the program's reverse-domain prefix).
inline constexpr const char* kMemoryAddressCharset = "com.q7.memory_address";
inline constexpr const char* kValueBagCharset = "com.q7.vvaluebag";

// The memory form copies only from blocks the program handed out for it (the plug-in
// interface registers them while they live); any other address is refused.
void RegisterTextMemoryBlock(const void* address, size_t size);
void UnregisterTextMemoryBlock(const void* address);
// The bytes of "address:length" (decimal, or hexadecimal after "0x") when they lie inside
// one registered block; false otherwise, with nothing copied.
bool CopyRegisteredMemory(const vkit::VString& designation, std::vector<uint8_t>& out);

void do_ConvertFromText(runtimeq7Link* link);
void do_ConvertToText(runtimeq7Link* link);

}  // namespace q7
