// Packets over the channel: the channel's character sets, text or bytes sent as they are,
// received up to an end text or a byte count, and whatever waits on the serial port.
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

// Use character set: a set name (or * for UTF-8) for packets sent (direction 0 or less)
// or received (1 or more); names change nothing in the legacy language mode.
void do_usefilter(runtimeq7Link* link);
// Send packet: to the document of a reference, else to the channel.
void do_envpack(runtimeq7Link* link);
// Receive packet: from the document of a reference, else the channel document, else the
// serial port, into a text or BLOB variable, up to an end text or that many bytes.
void do_recpack(runtimeq7Link* link);
// Receive buffer: the bytes waiting on the serial port as text.
void do_recbuf(runtimeq7Link* link);

}  // namespace q7
