#include "database/startup/CommandLineStartup.h"

#include "database/startup/StartupChoice.h"
#include "platform/bedrock/files/VFilePath.h"

namespace q7 {

using namespace vkit;

VDatabaseStartupParameters* CreateStartupParametersFromCommandLine(const VJSONObject* values, VString& outProblem) {
  VString structure, data;
  if (!values || !values->GetPropertyAsString(VString("structure"), structure) || structure.IsEmpty()) {
    outProblem = VString("no structure file or shortcut file given");
    return nullptr;
  }
  values->GetPropertyAsString(VString("data"), data);
  const VFilePath structureFile = PathFromCommandLine(structure);
  if (!structureFile.IsFile()) {
    outProblem = structure + VString(": not a file path");
    return nullptr;
  }
  if (structureFile.MatchExtension(VString("q7link"))) {
    VDatabaseStartupParameters* params = VDatabaseStartupParameters::CreateFromFile(structureFile);
    if (!params) outProblem = structureFile.GetPath() + VString(": no such shortcut file");
    else if (!params->fStructureFile.IsFile() && !params->IsRemote()) {
      params->Release();
      params = nullptr;
      outProblem = structureFile.GetPath() + VString(": the shortcut names no structure file");
    }
    return params;
  }
  auto* params = new VDatabaseStartupParameters;
  params->fStructureFile = structureFile;
  params->fCreateStructureFile = false;
  if (!data.IsEmpty()) {
    params->fDataFile = PathFromCommandLine(data);
    params->fCreateDataFile = false;
  }
  return params;
}

}  // namespace q7
