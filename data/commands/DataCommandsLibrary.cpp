#include "data/commands/DataCommandsLibrary.h"

#include "data/commands/QueryCommands.h"
#include "data/commands/QueryStateCommands.h"
#include "data/commands/SortStatisticsCommands.h"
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
      // Queries, sorts and statistics.
      {"do_Query", &do_Query},
      {"do_QueryByAttribute", &do_QueryByAttribute},
      {"do_QueryByFormula", &do_QueryByFormula},
      {"do_QueryWithArray", &do_QueryWithArray},
      {"do_FindKey", &do_FindKey},
      {"do_apply", &do_apply},
      {"do_joinsel", &do_joinsel},
      {"do_groupselect", &do_groupselect},
      {"do_tri", &do_tri},
      {"do_triparformule", &do_triparformule},
      {"do_sommoy", &do_sommoy},
      {"do_stati", &do_stati},
  };
  RegisterCommandHandlers(kHandlers);
}

}  // namespace q7
