#include "language/engine/catalogue/CommandHandlerRegistry.h"

#include <mutex>
#include <string>
#include <unordered_map>

#include "language/engine/commands/EngineCommandHandlers.h"

namespace q7 {

namespace {

struct Registry {
  std::mutex fMutex;
  std::unordered_map<std::string, LanguageHandler> fHandlers;

  Registry() {
    for (const NamedCommandHandler& entry : GetEngineCommandHandlers()) fHandlers[entry.fName] = entry.fHandler;
  }
};

Registry& GetRegistry() {
  static Registry sRegistry;
  return sRegistry;
}

}  // namespace

void RegisterCommandHandler(std::string_view name, LanguageHandler handler) {
  if (name.empty() || !handler) return;
  Registry& registry = GetRegistry();
  std::lock_guard lock(registry.fMutex);
  registry.fHandlers[std::string(name)] = handler;
}

void RegisterCommandHandlers(const NamedCommandHandler* handlers, size_t count) {
  for (size_t i = 0; handlers && i < count; ++i)
    if (handlers[i].fName) RegisterCommandHandler(handlers[i].fName, handlers[i].fHandler);
}

LanguageHandler FindCommandHandler(std::string_view name) {
  Registry& registry = GetRegistry();
  std::lock_guard lock(registry.fMutex);
  auto it = registry.fHandlers.find(std::string(name));
  return it == registry.fHandlers.end() ? nullptr : it->second;
}

}  // namespace q7
