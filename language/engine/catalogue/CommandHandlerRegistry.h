// The handlers of built-in commands by name. Each command library registers its handlers
// at start-up, before the catalogue is built; the catalogue's declarations then bind every
// command number to the handler registered under the name its table gives. The language
// engine's own handlers are registered from the start.
#pragma once

#include <string_view>

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

struct NamedCommandHandler {
  const char* fName;
  LanguageHandler fHandler;
};

// Registers (or replaces) the handler of that name; an empty name or a null handler is
// ignored. Safe from any thread; a catalogue already built keeps the handlers it bound.
void RegisterCommandHandler(std::string_view name, LanguageHandler handler);
// Registers a library's handlers at once.
void RegisterCommandHandlers(const NamedCommandHandler* handlers, size_t count);
template <size_t N>
void RegisterCommandHandlers(const NamedCommandHandler (&handlers)[N]) {
  RegisterCommandHandlers(handlers, N);
}
// The handler registered under that name, or null.
LanguageHandler FindCommandHandler(std::string_view name);

}  // namespace q7
