#include "commands/CommandsLibrary.h"

#include "commands/ArrayCommands.h"
#include "commands/TextCommands.h"
#include "language/engine/catalogue/CommandHandlerRegistry.h"

namespace q7 {

void RegisterCommandsLibrary() {
  static const NamedCommandHandler kHandlers[] = {
      // Arrays.
      {"do_genarray", &do_genarray},
      {"do_arraysize", &do_arraysize},
      {"do_sortarrays", &do_sortarrays},
      {"do_multisortarrays", &do_multisortarrays},
      {"do_copyarray", &do_copyarray},
      {"do_insdelrows", &do_insdelrows},
      {"do_AppendToArray", &do_AppendToArray},
      {"do_findinarray", &do_findinarray},
      {"do_FindInSortedArray", &do_FindInSortedArray},
      // Texts.
      {"do_longueur", &do_longueur},
  };
  RegisterCommandHandlers(kHandlers);
}

}  // namespace q7
