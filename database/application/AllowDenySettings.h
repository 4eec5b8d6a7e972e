// The server's allowed and denied client addresses, from the database settings: the
// elements "allow_deny" (text "address", boolean "allow") of the node
// server/ip_config/allow_deny_table, handed to the connection layer as its table.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vkit {
class VPreferences;
}

namespace q7 {

// The longest address the table holds, in UTF-8 bytes (its 64-byte buffer with the zero).
constexpr size_t kMaxAllowDenyAddress = 63;

// One entry an element, in order: "+" (allowed) or "-" (denied) then the address; an
// element without an address or without "allow" leaves its entry empty. The node is read
// from the most specific settings layer that holds it. No element, or a single one that
// allows "*" (no restriction), makes no table (empty). An address longer than the table
// holds is left out, never cut: its entry stays empty and the address joins outSkipped.
std::vector<std::optional<std::string>> BuildAllowDenyTable(const vkit::VPreferences* settings,
                                                           std::vector<std::string>* outSkipped = nullptr);

// Rebuilds the connection layer's table from the settings (nothing without settings; the
// table cleared when no entry was made); each address left out is told on the standard
// error.
void SetupServerAllowDenyForSettings(const vkit::VPreferences* settings);

}  // namespace q7
