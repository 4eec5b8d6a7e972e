#include "database/startup/BuiltApplicationDatabase.h"

#include "database/startup/BuiltClient.h"
#include "database/startup/DataPathMapping.h"
#include "database/startup/StructurePaths.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/files/VFile.h"

namespace q7 {

using namespace vkit;

namespace {

bool Exists(const VFilePath& file) { return file.IsFile() && VFile(file).Exists(); }

void UseDataFile(VDatabaseStartupParameters& params, const VFilePath& file) {
  params.fDataFile = file;
  params.fCreateDataFile = false;
}

// The data file the structure records: resolved as stored, else against the structure's
// own folder; an alias is followed to a target that exists.
bool FindRecordedDataFile(const VFilePath& structure, VFilePath& outFile) {
  DatabaseInfos infos;
  GetDatabaseInfos(structure, infos);
  if (!infos.fResolvedDataPath.IsFile()) return false;
  VFilePath file = infos.fResolvedDataPath;
  if (!Exists(file) && !ResolveStoredRelativPath(structure, infos.fStoredDataPath, file)) return false;
  if (!Exists(file)) return false;
  VFile data(file);
  if (data.IsAliasFile()) {
    StErrorContextInstaller silent(false, true);
    VFile* target = nullptr;
    if (data.ResolveAlias(&target) != VE_OK || !target) return false;
    VRefPtr<VFile> held = AdoptRef(target);
    if (!held->Exists()) return false;
    file = held->GetPath();
  }
  outFile = file;
  return true;
}

}  // namespace

bool GetEngineDataBase(const VQ7BuiltApplication& app, const SystemStartupSources& sources,
                       VDatabaseStartupParameters& params, bool optionKey) {
  params.fDataConversionMode = app.GetDataFileConversionMode();
  if (app.fDatabaseOutsidePackage) {
    const VFilePath& structure = app.fOutsidePackageStructurePath;
    if (!Exists(structure)) return false;
    params.fStructureFile = structure;
    params.fCreateStructureFile = false;
    if (app.fOutsidePackageDataPath.IsFile()) {
      UseDataFile(params, app.fOutsidePackageDataPath);
      return true;
    }
    DatabaseInfos infos;
    GetDatabaseInfos(structure, infos);
    if (infos.fResolvedDataPath.IsFile()) {
      if (Exists(infos.fResolvedDataPath)) UseDataFile(params, infos.fResolvedDataPath);
      else if (!GetProvisionedDefaultDataFileForStructure(structure, &params))
        GetDefaultDataFileForStructure(structure, &params);
    }
    return true;
  }
  if (app.fIsEnginedClient)
    return app.fReadOnlyApp ? GetEngineClientDataBase_ReadOnly(app, sources, params, optionKey)
                            : GetEngineClientDataBase(app, sources, params, optionKey);

  const VFilePath structure = app.GetMergedStructurePath();
  if (!Exists(structure)) return false;
  params.fStructureFile = structure;
  params.fCreateStructureFile = false;

  // A data file that came at launch with a structure or a shortcut (not the structure).
  {
    VDatabaseStartupParameters launched;
    GetSystemStartupDatabase(sources, launched);
    if (Exists(launched.fDataFile)) {
      UseDataFile(params, launched.fDataFile);
      params.fDataConversionMode = launched.fDataConversionMode;
    }
    if (params.fDataConversionMode == 0) params.fDataConversionMode = app.GetDataFileConversionMode();
  }

  if (IsDataPathMappingActive(app)) {
    VValueBag mapping;
    if (LoadDataPathMapping(app, mapping)) {
      const VFilePath mapped = LookUpDataPathMapping(mapping, app.fDataFilePathLookupMode, app.GetExecutablePath());
      if (Exists(mapped)) {
        UseDataFile(params, mapped);
        return true;
      }
    }
  }
  VFilePath recorded;
  if (FindRecordedDataFile(structure, recorded)) {
    UseDataFile(params, recorded);
    return true;
  }
  if (GetProvisionedDefaultDataFileForStructure(structure, &params)) return true;
  DatabaseInfos infos;
  GetDatabaseInfos(structure, infos);
  VString name;
  if (infos.fResolvedDataPath.GetFileName(name, true)) {
    VFilePath beside = structure;
    beside.SetFileName(name, true);
    if (Exists(beside)) {
      UseDataFile(params, beside);
      return true;
    }
  }
  GetDefaultDataFileForStructure(structure, &params);
  return true;
}

}  // namespace q7
