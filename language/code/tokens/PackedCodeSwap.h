// Byte order of packed method code: converts a "CCQ7" block in place to the other byte
// order, field by field as each token kind lays out its payload.
#pragma once

#include <cstddef>
#include <cstdint>

namespace q7 {

enum : int { kSwapFromMachineOrder = 0, kSwapToMachineOrder = 1 };

// False (and the block partly converted) when the block is malformed: a record or token
// running past the end, or a token kind without a size.
bool SwapProcQ7(int direction, size_t size, void* data);

}  // namespace q7
