// Names of the symbols that tokens may designate by number (the reference form): language
// constants (constants manager) and plug-in commands (plug-in host). Tokens that carry a
// name are named by it without asking; reference-form tokens ask the installed source.
#pragma once

#include "platform/bedrock/text/VString.h"

namespace q7 {

class ICodeSymbols {
 public:
  virtual ~ICodeSymbols() = default;
  // The constant at (list, index); empty when unknown.
  virtual void GetConstantName(vkit::sWORD list, vkit::sWORD index, vkit::VString& outName) const = 0;
  // The plug-in command at (plug-in, command); empty when unknown.
  virtual void GetPluginCommandName(vkit::sWORD plugin, vkit::sWORD command, vkit::VString& outName) const = 0;
};

ICodeSymbols* GetCodeSymbols();
void SetCodeSymbols(ICodeSymbols* symbols);

}  // namespace q7
