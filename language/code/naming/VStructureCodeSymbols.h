// What the line parser asks of a structure database while method text is read for it:
// its project methods by name, object notation on, and the installed symbols (constants,
// plug-ins, the SQL server) for the rest.
#pragma once

#include "language/code/tokens/ICodeSymbols.h"

namespace q7 {

class VQ7StructureDatabase;

class VStructureCodeSymbols : public ICodeSymbols {
 public:
  explicit VStructureCodeSymbols(const VQ7StructureDatabase* database) : fDatabase(database) {}

  void GetConstantName(vkit::sWORD list, vkit::sWORD index, vkit::VString& outName) const override;
  void GetPluginCommandName(vkit::sWORD plugin, vkit::sWORD command, vkit::VString& outName) const override;
  bool WithDotSyntax() const override { return true; }
  bool FindProjectMethod(const vkit::VString& name, MethodInfo& outInfo) const override;
  void GetProjectMethodNames(bool visibleOnly, std::vector<vkit::VString>& outNames) const override;
  vkit::sLONG GetPluginCommandCount() const override;
  vkit::sLONG FindPluginCommandByName(const vkit::VString& name) const override;
  void GetPluginCommandNameByNumber(vkit::sLONG command, vkit::VString& outName) const override;
  bool GetPluginCommandReference(vkit::sLONG command, vkit::sWORD* outPlugin, vkit::sWORD* outIndex) const override;
  vkit::sLONG GetPluginCommandNumber(vkit::sWORD plugin, vkit::sWORD index) const override;
  bool IsCompleteSQLStatement(const vkit::VString& text) const override;

 private:
  const VQ7StructureDatabase* fDatabase;
};

}  // namespace q7
