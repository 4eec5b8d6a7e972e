#include "data/commands/DataCommandsLibrary.h"

#include "data/commands/QueryStateCommands.h"
#include "language/engine/catalogue/CommandHandlerRegistry.h"

namespace q7 {

void RegisterDataCommandsLibrary() {
  static const NamedCommandHandler kHandlers[] = {
      {"do_NoDefaultTable", &do_NoDefaultTable},
      {"do_currentdeffile", &do_currentdeffile},
      {"do_SetQueryLimit", &do_SetQueryLimit},
      {"do_GetQueryLimit", &do_GetQueryLimit},
      {"do_SetQueryAndLock", &do_SetQueryAndLock},
      {"do_SetQueryDestination", &do_SetQueryDestination},
      {"do_GetQueryDestination", &do_GetQueryDestination},
      {"do_TriggerAction", &do_TriggerAction},
      {"do_TriggerLevel", &do_TriggerLevel},
      {"do_TriggerAttributes", &do_TriggerAttributes},
      {"do_QueryWithString", &do_QueryWithString},
  };
  RegisterCommandHandlers(kHandlers);
}

}  // namespace q7
