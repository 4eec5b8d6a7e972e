#include "database/launch/StartupOpen.h"

#include "app/VQ7RestartRequest.h"
#include "app/settings/Q7FileNames.h"
#include "database/application/ApplicationErrors.h"
#include "database/launch/StructureFromDefinition.h"
#include "database/startup/StartupChoice.h"
#include "database/startup/StartupDialogs.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/files/VFile.h"
#include "platform/dbq7/DBQ7FileHeader.h"

namespace q7 {

using namespace vkit;

namespace {

bool IsOlder(uint64_t file, uint64_t engine) {
  const uint32_t fm = DBQ7MajorVersion(file), em = DBQ7MajorVersion(engine);
  return fm < em || (em == 3 && DBQ7MinorVersion(engine) == 2 && fm == 3 && DBQ7MinorVersion(file) == 1);
}
bool IsNewer(uint64_t file, uint64_t engine) { return DBQ7MajorVersion(file) > DBQ7MajorVersion(engine); }

// By the conversion mode: 2 converts, 0 asks, anything else refuses. This engine converts
// no older file format, so a file that would be converted is refused after all.
bool AcceptOlder(sLONG& mode, const VString& question, const VString& file) {
  if (mode == 0 && GetStartupDialogs().Confirm(question)) mode = 2;
  if (mode != 2) return false;
  GetStartupDialogs().Alert(file + VString(": files of older versions cannot be converted yet"));
  return false;
}

// Each check below answers false when the open must not go on; what it refused is said.
bool CheckStructureVersion(VDatabaseStartupParameters& params) {
  if (params.fCreateStructureFile) return true;
  const VFilePath& structure = params.fStructureFile;
  uint64_t version = params.fStructureVersion;
  if (structure.MatchExtension(kQ7StructureCatalogExtension)) version = kDBQ7CurrentFileVersion;
  if (version == 0 || version == uint64_t(-1)) {
    StErrorContextInstaller silent(false, true);
    // A file that is no structure is refused by the open sequence, which says why.
    if (DBQ7ReadFileVersion(structure.GetNativeUTF8(), DBQ7FileKind::Structure, version) != VE_OK) return true;
    params.fStructureVersion = version;
  }
  if (IsNewer(version, kDBQ7CurrentFileVersion)) {
    GetStartupDialogs().Alert(structure.GetPath() + VString(": the structure was made by a newer version"));
    return false;
  }
  if (IsOlder(version, kDBQ7CurrentFileVersion))
    return AcceptOlder(params.fStructureConversionMode, VString("Convert the structure to the current version?"),
                       structure.GetPath());
  return true;
}

bool CheckDataVersion(VDatabaseStartupParameters& params) {
  if (params.fCreateDataFile || !params.fDataFile.IsFile() || !VFile(params.fDataFile).Exists()) return true;
  uint64_t version = 0;
  {
    StErrorContextInstaller silent(false, true);
    if (DBQ7ReadFileVersion(params.fDataFile.GetNativeUTF8(), DBQ7FileKind::Data, version) != VE_OK) return true;
  }
  const uint32_t fm = DBQ7MajorVersion(version), em = DBQ7MajorVersion(kDBQ7CurrentFileVersion);
  if (fm == em + 1) {
    // The structure's setting "open_data_one_version_more_recent_mode" would allow it; no
    // engine of this version can read such a file, so it is refused.
    params.fAllowedToOpenOneVersionMoreRecentData = false;
    GetStartupDialogs().Alert(params.fDataFile.GetPath() + VString(": the data file was made by a newer version"));
    return false;
  }
  if (fm > em + 1) {
    GetStartupDialogs().Alert(params.fDataFile.GetPath() + VString(": the data file was made by a newer version"));
    return false;
  }
  if (IsOlder(version, kDBQ7CurrentFileVersion))
    return AcceptOlder(params.fDataConversionMode, VString("Convert the data file to the current version?"),
                       params.fDataFile.GetPath());
  return true;
}

VRefPtr<VQ7Database_application_impl> OpenDatabase(VDatabaseStartupParameters& params) {
  if (!params.fStructureFile.IsFile()) {
    if (!params.IsRemote()) return {};
    // Opening a served database belongs to the connection layer, which is not there yet.
    GetStartupDialogs().Alert(VString("cannot open the server database ") + DatabaseNameForReport(params) +
                              VString(": no connection layer"));
    return {};
  }
  IQ7StartupDialogs& dialogs = GetStartupDialogs();
  if (dialogs.IsOptionKeyDown()) {
    if (params.fCreateStructureFile) return {};
    AltOpenDialogResult choice;
    dialogs.RunAltOpenDialog(params.fStructureFile, choice);
    switch (choice.fChoice) {
      case kAltOpen_Continue: break;
      case kAltOpen_OtherDataFile:
      case kAltOpen_NewDataFile:
        if (!choice.fDataFile.IsFile()) return {};
        params.fDataFile = choice.fDataFile;
        params.fCreateDataFile = choice.fChoice == kAltOpen_NewDataFile;
        break;
      case kAltOpen_MaintenanceCenter: {
        params.fOpenTools = true;
        VValueBag restart;
        params.SaveToBag(restart);
        RequestRestart(restart, VString("open the maintenance center"));
        return {};
      }
      default: return {};
    }
  }
  if (!params.fCreateStructureFile && !params.fDataFile.IsFile()) {
    // Parameters that name no data file (a shortcut may leave it out) get the one the
    // structure records, else the default one, as the open sequence's own search would.
    DatabaseInfos infos;
    GetDatabaseInfos(params.fStructureFile, infos);
    if (infos.fResolvedDataPath.IsFile() && VFile(infos.fResolvedDataPath).Exists())
      params.fDataFile = infos.fResolvedDataPath;
    else
      GetDefaultDataFileForStructure(params.fStructureFile, &params);
  }
  if (!params.fCreateStructureFile && VFile(params.fStructureFile).Exists() &&
      (!params.fDataFile.IsFile() || (!params.fCreateDataFile && !VFile(params.fDataFile).Exists()))) {
    bool created = false;
    const VFilePath chosen = dialogs.ShowMissingDataFile(params.fStructureFile, created);
    if (!chosen.IsFile()) {
      dialogs.Alert((params.fDataFile.IsFile() ? params.fDataFile.GetPath() : params.fStructureFile.GetPath()) +
                    VString(params.fDataFile.IsFile() ? ": no such data file" : ": no data file found for it"));
      return {};
    }
    params.fDataFile = chosen;
    params.fCreateDataFile = created;
  }
  if (!CheckStructureVersion(params) || !CheckDataVersion(params)) return {};
  if (dialogs.IsShiftKeyDown()) params.fOpenLoginDialog = true;
  if (params.fCreateStructureFile && !VFile(params.fStructureFile).Exists() &&
      (params.fDefinitionImportFile.IsFile() || params.fResourcesImportFile.IsFile())) {
    // A new structure that names a definition (and settings or resources) is made from it
    // first; the open then finds it made.
    if (!CreateStructureFromStartupParameters(params)) return {};
  }
  return VQ7Database_application_impl::Open(&params, false);
}

}  // namespace

bool CloseDatabase() {
  if (GetStartupDialogs().Confirm(VString("Close the database?"))) RequestRestart(VValueBag(), VString("close the database"));
  return true;
}

VString DatabaseNameForReport(const VDatabaseStartupParameters& params) {
  VString name;
  params.GetServerName(name);
  if (name.IsEmpty()) params.fStructureFile.GetFileName(name, true);
  return name;
}

VRefPtr<VQ7Database_application_impl> TryOpenFile(VDatabaseStartupParameters* params, bool* outStop) {
  if (!params) return {};
  VRefPtr<VQ7Database_application_impl> database = OpenDatabase(*params);
  // The open sequence refuses a database whose login leaves no token, so an open database
  // always has one and the first process goes on.
  if (outStop) *outStop = false;
  if (!database && (params->IsRemote() || params->fStructureFile.IsFile())) {
    VErrorBase* error = new VErrorBase(VE_DB_CANNOT_OPEN_DATABASE);
    error->SetParameter(VString("database_name"), DatabaseNameForReport(*params));
    PushErrorAndRelease(error);
  }
  return database;
}

}  // namespace q7
