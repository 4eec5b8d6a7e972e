// The server's table of allowed and denied client addresses, set when the database
// settings are applied. Each entry is "+" (allowed) or "-" (denied) followed by an address
// pattern; an entry may be missing. No listener takes connections yet: the table is kept,
// whole, for the one that will check each client against it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/bedrock/kernel/VTypes.h"

namespace q7 {

// Replaces the table with a copy of count entries (null entries allowed); count 0 clears it.
void SetAllowDenyTable(const char* const* patterns, vkit::sLONG count);
// The table as last set; a missing entry is empty.
std::vector<std::optional<std::string>> GetAllowDenyTable();

}  // namespace q7
