#include "lists/VTreeCommands.h"

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

VTreeCommands* VTreeCommands::Get(runtimeq7Link* link) { return dynamic_cast<VTreeCommands*>(link->GetTreeCommands()); }

}  // namespace q7
