// Names of the symbols that tokens may designate by number (the reference form): language
// constants (constants manager) and plug-in commands (plug-in host). Tokens that carry a
// name are named by it without asking; reference-form tokens ask the installed source.
#pragma once

#include <vector>

#include "platform/bedrock/text/VString.h"

namespace q7 {

class ICodeSymbols {
 public:
  virtual ~ICodeSymbols() = default;
  // The constant at (list, index); empty when unknown.
  virtual void GetConstantName(vkit::sWORD list, vkit::sWORD index, vkit::VString& outName) const = 0;
  // The plug-in command at (plug-in, command); empty when unknown.
  virtual void GetPluginCommandName(vkit::sWORD plugin, vkit::sWORD command, vkit::VString& outName) const = 0;

  // What the line parser asks of the database it parses for. A source that does not
  // answer has no project methods and no plug-ins, and object syntax off.
  // Whether object (dot) notation is on for the database's code.
  virtual bool WithDotSyntax() const { return false; }

  // A project method found by name (names compared without regard to case or accents).
  struct MethodInfo {
    vkit::VString fName;          // as the method list spells it
    bool fVisible = true;
    bool fPublishedWeb = false;
  };
  virtual bool FindProjectMethod(const vkit::VString& name, MethodInfo& outInfo) const { return false; }
  // The names of the project methods in list order (code tips).
  virtual void GetProjectMethodNames(bool visibleOnly, std::vector<vkit::VString>& outNames) const {}

  // Plug-in commands by global number (1 to the count).
  virtual vkit::sLONG GetPluginCommandCount() const { return 0; }
  virtual vkit::sLONG FindPluginCommandByName(const vkit::VString& name) const { return 0; }
  virtual void GetPluginCommandNameByNumber(vkit::sLONG command, vkit::VString& outName) const { outName.Clear(); }
  // The identifier of the plug-in owning a command and the command's number within it.
  virtual bool GetPluginCommandReference(vkit::sLONG command, vkit::sWORD* outPlugin, vkit::sWORD* outIndex) const {
    return false;
  }
  // The global number of command `index` of plug-in `plugin`; 0 when it does not resolve.
  virtual vkit::sLONG GetPluginCommandNumber(vkit::sWORD plugin, vkit::sWORD index) const { return 0; }

  // The SQL server component's answer: whether the accumulated text of an embedded SQL
  // block is a complete statement. False when the component is absent.
  virtual bool IsCompleteSQLStatement(const vkit::VString& text) const { return false; }
};

ICodeSymbols* GetCodeSymbols();
void SetCodeSymbols(ICodeSymbols* symbols);

}  // namespace q7
