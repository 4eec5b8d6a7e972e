#include "language/code/naming/VStructureCodeSymbols.h"

#include "database/VQ7StructureDatabase.h"
#include "database/catalogues/VMethodList.h"

namespace q7 {

using vkit::sLONG;
using vkit::sWORD;
using vkit::VString;

namespace {
// The symbols the running application installed, for what a structure does not hold.
const ICodeSymbols* Installed(const ICodeSymbols* self) {
  const ICodeSymbols* installed = GetCodeSymbols();
  return installed != self ? installed : nullptr;
}
}  // namespace

void VStructureCodeSymbols::GetConstantName(sWORD list, sWORD index, VString& outName) const {
  outName.Clear();
  if (const ICodeSymbols* s = Installed(this)) s->GetConstantName(list, index, outName);
}

void VStructureCodeSymbols::GetPluginCommandName(sWORD plugin, sWORD command, VString& outName) const {
  outName.Clear();
  if (const ICodeSymbols* s = Installed(this)) s->GetPluginCommandName(plugin, command, outName);
}

bool VStructureCodeSymbols::FindProjectMethod(const VString& name, MethodInfo& outInfo) const {
  vkit::VRefPtr<VMethodInfo> info = fDatabase ? fDatabase->RetainMethodInfo(name) : vkit::VRefPtr<VMethodInfo>();
  if (!info || info->GetRecord().IsTrashed()) return false;
  info->GetName(outInfo.fName);
  outInfo.fVisible = info->IsVisible(false);
  outInfo.fPublishedWeb = info->GetRecord().IsPublishedWeb();
  return true;
}

void VStructureCodeSymbols::GetProjectMethodNames(bool visibleOnly, std::vector<VString>& outNames) const {
  VMethodList* list = fDatabase ? fDatabase->GetProjectMethodList() : nullptr;
  if (!list) return;
  for (sLONG n = 1; n <= list->Count(); ++n) {
    vkit::VRefPtr<VMethodInfo> info = list->RetainNthMethodInfo(n);
    if (!info || (visibleOnly && !info->IsVisible(false)) || info->GetRecord().IsTrashed()) continue;
    VString name;
    info->GetName(name);
    outNames.push_back(name);
  }
}

sLONG VStructureCodeSymbols::GetPluginCommandCount() const {
  const ICodeSymbols* s = Installed(this);
  return s ? s->GetPluginCommandCount() : 0;
}

sLONG VStructureCodeSymbols::FindPluginCommandByName(const VString& name) const {
  const ICodeSymbols* s = Installed(this);
  return s ? s->FindPluginCommandByName(name) : 0;
}

void VStructureCodeSymbols::GetPluginCommandNameByNumber(sLONG command, VString& outName) const {
  outName.Clear();
  if (const ICodeSymbols* s = Installed(this)) s->GetPluginCommandNameByNumber(command, outName);
}

bool VStructureCodeSymbols::GetPluginCommandReference(sLONG command, sWORD* outPlugin, sWORD* outIndex) const {
  const ICodeSymbols* s = Installed(this);
  return s && s->GetPluginCommandReference(command, outPlugin, outIndex);
}

sLONG VStructureCodeSymbols::GetPluginCommandNumber(sWORD plugin, sWORD index) const {
  const ICodeSymbols* s = Installed(this);
  return s ? s->GetPluginCommandNumber(plugin, index) : 0;
}

bool VStructureCodeSymbols::IsCompleteSQLStatement(const VString& text) const {
  const ICodeSymbols* s = Installed(this);
  return s && s->IsCompleteSQLStatement(text);
}

}  // namespace q7
