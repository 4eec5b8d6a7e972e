// The command library: registers the handlers of the built-in commands it implements,
// by the names the engine's declaration tables give them. Call it at start-up, before
// the command catalogue is built; calling it again changes nothing.
#pragma once

namespace q7 {

void RegisterCommandsLibrary();

}  // namespace q7
