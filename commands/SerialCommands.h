// The serial side of the channel commands: the time-out of channel reads and writes, and
// the list of serial ports (SerialDevices).
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

// Set timeout: seconds (a negative value counts as 0), kept in ticks by the process.
void do_timeout(runtimeq7Link* link);
// Get serial port mapping: the ports' numbers (from 0) into an integer array and their
// /dev paths into a text array.
void do_GetSerialPortMapping(runtimeq7Link* link);

}  // namespace q7
