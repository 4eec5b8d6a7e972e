// The data commands' handlers registered under their names (before the catalogue is built).
#pragma once

namespace q7 {

void RegisterDataCommandsLibrary();

}  // namespace q7
