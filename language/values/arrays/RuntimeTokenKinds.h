// The kind of the runtime variable token, shared by the headers that read such tokens.
#pragma once

#include <cstdint>

namespace q7 {

constexpr uint8_t kTokenRuntimeVariable = 9;

}  // namespace q7
