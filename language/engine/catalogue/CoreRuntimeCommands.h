// The declarations of the built-in commands: every ordinary command by number (or run of
// numbers) with its handler and flags, and the private commands with their prototypes.
// The catalogue runs both once while it is built, after loading the command syntax file
// and before building the jump tables. Handlers are named here and found in the command
// handler registry.
#pragma once

#include <cstdint>
#include <span>

namespace q7 {

class VLegacyLanguage;

// Numbers fFirst to fLast are served by the handler of that name; fFlags is 0 or 2
// (may run in a preemptive process).
struct CommandDeclaration {
  int16_t fFirst;
  int16_t fLast;
  const char* fHandler;
  uint8_t fFlags;
};

// A private command: its prototype as written (UTF-8), its handler and flags (the private
// flag is added by the catalogue).
struct PrivateCommandDeclaration {
  int16_t fNumber;
  const char* fPrototype;
  const char* fHandler;
  uint8_t fFlags;
};

std::span<const CommandDeclaration> GetCoreRuntimeCommands();
std::span<const PrivateCommandDeclaration> GetCoreRuntimePrivateCommands();

// Binds every ordinary command of the table to the registered handler of its name (none
// when nothing is registered under it) and adds its flags.
void DeclareCoreRuntimeCommands(VLegacyLanguage* language);
// Declares every private command, in the table's order.
void DeclareCoreRuntimePrivateCommands(VLegacyLanguage* language);
// Both, ordinary commands first: the declarations the program's catalogue is built with.
void DeclareBuiltInCommands(VLegacyLanguage* language);

}  // namespace q7
