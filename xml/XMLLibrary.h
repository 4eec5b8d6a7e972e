// The XML command library: registers the handlers of the XML commands by the names the
// engine's declarations give them, and the factories of the per-process XML state and
// option set. Call it at start-up, before the command catalogue is built; calling it
// again changes nothing.
#pragma once

namespace q7 {

void RegisterXMLLibrary();

}  // namespace q7
