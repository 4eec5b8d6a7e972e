// The serial devices of the system: the entries of the kernel's tty class that have a
// device behind them (virtual consoles and pseudo-terminals have none), in name order,
// numbered from 0 in that order, each with its /dev path.
#pragma once

#include <string>
#include <vector>

namespace vkit {

inline constexpr const char* kSystemTtyClass = "/sys/class/tty";

// The names of the serial devices under the tty class folder, in name order.
std::vector<std::string> ListSerialDevices(const std::string& ttyClass = kSystemTtyClass);

// The /dev path of a device name.
inline std::string SerialDevicePath(const std::string& name) { return "/dev/" + name; }

}  // namespace vkit
