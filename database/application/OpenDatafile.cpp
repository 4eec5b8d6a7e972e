// The data-file step of the open sequence: the data file chosen, created with its journal
// or opened, its journal opened or integrated, and the outcome turned into going on,
// stopping, or a restart with changed start-up parameters.
#include <cstdio>
#include <ctime>
#include <vector>

#include "app/VQ7RestartRequest.h"
#include "database/application/ApplicationErrors.h"
#include "database/application/VPrimaryKeyValidator.h"
#include "database/application/VQ7Database_application_impl.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/files/VFile.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7JournalTool.h"
#include "platform/dbq7/CDBQ7Manager.h"
#include "platform/dbq7/DBQ7BagKeys.h"
#include "platform/dbq7/DBQ7Errors.h"
#include "platform/dbq7/DBQ7Types.h"

namespace q7 {

using namespace vkit;

namespace {

// No backup subsystem exists yet to say otherwise, so the default backup policy is in
// force: a data file created with a new structure gets a journal.
bool UseDefaultBackupPolicy() { return true; }

using Errors = std::vector<VRefPtr<VErrorBase>>;

// Runs an engine call with its errors kept aside (added to seen), so that the step decides
// which of them reach the caller.
template <typename F>
VError Collect(Errors& seen, F&& call) {
  StErrorContextInstaller scope(false, true);
  const VError err = call();
  const Errors& thrown = scope.GetContext()->GetErrors();
  seen.insert(seen.end(), thrown.begin(), thrown.end());
  return err;
}

bool Holds(const Errors& seen, VError code) {
  for (const auto& e : seen)
    if (e->GetError() == code) return true;
  return false;
}

void PassOn(const Errors& seen) {
  for (const auto& e : seen) {
    e->Retain();
    PushErrorAndRelease(e.Get());
  }
}

}  // namespace

sWORD VQ7Database_application_impl::OpenDatafile() {
  // The data file: the one the parameters name, else the one last opened with the
  // structure, else the structure's own path with the data extension. There is no dialog
  // to ask for another one.
  VFilePath data = fParams->fDataFile;
  bool create = fParams->fCreateDataFile || fParams->fCreateStructureFile;
  if (!data.IsFile() && (!_GetRecordedDataFile(data) || !VFile(data).Exists())) {
    data = fStructureFile;
    data.SetExtension(VString("Q7D"));
  }
  const std::string path = data.GetNativeUTF8();
  if (create && VFile(data).Exists()) create = false;  // an existing file is opened, never replaced
  if (!create && !VFile(data).Exists()) {
    ThrowError(VE_DB_DATA_FILE_REFUSED, data.GetPath(), VString("no such data file"));
    return kDataFile_Refused;
  }

  if (create) {
    std::string journal;
    const bool segments = [&] {
      std::vector<VFilePath> list;
      fParams->GetLegacyDataSegmentsToImport(list);
      return !list.empty();
    }();
    if (!segments && ((UseDefaultBackupPolicy() && fParams->fCreateStructureFile) || GetStructJournalFlagEnabled())) {
      VFilePath journalPath = data;
      journalPath.SetExtension(VString("journal"));
      journal = journalPath.GetNativeUTF8();
      if (fStructureWritable) SetStructJournalFlagEnabled(true);
    }
    if (fBase->CreateDataFile(path, 2, journal) != VE_OK) {
      ThrowError(VE_DB_DATA_FILE_REFUSED, data.GetPath(), VString("cannot be created"));
      return kDataFile_Refused;
    }
    fDataWritable = true;
    SetDataFile(data);
    _RecordDataFile(data);
    // Imported legacy segments are checked once imported.
    if (segments) return kDataFile_Open;
    return _CheckPrimaryKeys();
  }

  if (fParams->fDataOpeningMode == 4) {
    // The data file may be damaged: there is no backup to restore (the backup subsystem
    // does not exist yet), so it is rebuilt from its journal when it can be; otherwise the
    // maintenance tools are asked.
    if (_RebuildDataFileFromJournal(data) != 0) {
      _AskRestart(kDataFile_RecoveryFailed);
      return kDataFile_RecoveryFailed;
    }
    fDataWritable = true;
    SetDataFile(data);
    _RecordDataFile(data);
    return _CheckPrimaryKeys();
  }
  const sWORD opened = _OpenDBQ7DataFile(data, true);
  if (opened == kDataFile_Refused) return kDataFile_Refused;
  if (opened != 0) {
    _AskRestart(kDataFile_NeedsRecovery);
    return kDataFile_NeedsRecovery;
  }
  SetDataFile(data);
  if (const sWORD keys = _CheckPrimaryKeys(); keys != kDataFile_Open) {
    fBase->CloseDataFile();
    return keys;
  }
  const sWORD journal = _OpenJournal();
  if (journal != kDataFile_Open) {
    fBase->CloseDataFile();
    _AskRestart(journal);
  } else {
    _RecordDataFile(data);
  }
  return journal;
}

namespace {
// The name a damaged file is kept under: its name, a time stamp, its extension.
VString DamagedFileName(const VFilePath& file, const VString& extension, const std::tm& now) {
  VString name;
  file.GetFileName(name, false);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, " %d-%02d-%02d %02dh%02dm%02d.", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday,
                now.tm_hour, now.tm_min, now.tm_sec);
  name.AppendString(VString(stamp));
  name.AppendString(extension);
  return name;
}
}  // namespace

sWORD VQ7Database_application_impl::_CheckPrimaryKeys() {
  VPrimaryKeyValidator validator(this);
  if (validator.CheckValidity() != VE_OK || validator.GetFaultyTableCount() == 0) return kDataFile_Open;
  if (validator.GetJournalBlockingCount() > 0 && GetStructJournalFlagEnabled()) {
    ThrowError(VE_DB_PRIMARY_KEYS, GetDataFile().GetPath());
    return kDataFile_Cancelled;
  }
  // Nobody can be asked whether to go on: the open goes on, which changes nothing, and
  // says which tables lack a valid primary key.
  static const char* const kReasons[] = {"", "", "duplicate values", "null values", "no primary key"};
  for (const VPrimaryKeyValidator::FaultyTable& t : validator.GetFaultyTables()) {
    const char* reason = t.fState >= 2 && t.fState <= 4 ? kReasons[t.fState] : "not valid";
    std::fprintf(stderr, "q7: warning: the primary key of table %s: %s\n", t.fName.ToUTF8().c_str(), reason);
  }
  return kDataFile_Open;
}

sWORD VQ7Database_application_impl::_RebuildDataFileFromJournal(const VFilePath& data) {
  // The journal made with the data file, beside it under its name.
  VFilePath journal = data;
  journal.SetExtension(VString("journal"));
  if (!VFile(journal).Exists()) {
    ThrowError(VE_DB_DATA_FILE_REFUSED, data.GetPath(), VString("no journal to rebuild it from"));
    return kDataFile_RecoveryFailed;
  }
  // A journal that does not start with the creation of its data file cannot rebuild it.
  {
    VRefPtr<CDBQ7JournalTool> tool = AdoptRef(fManager->RetainJournalTool());
    Errors seen;
    if (!tool || Collect(seen, [&] { return tool->OpenJournal(journal.GetNativeUTF8()); }) != VE_OK ||
        tool->GetFirstOperationKind() != DBQ7Journal::kOpCreateData) {
      PassOn(seen);
      ThrowError(VE_DB_DATA_FILE_REFUSED, journal.GetPath(), VString("journal cannot rebuild the data file"));
      return kDataFile_RecoveryFailed;
    }
    tool->CloseJournal();
  }
  // The damaged files are kept under time-stamped names (never replacing a file); when one
  // cannot be renamed, everything is put back as it was and nothing else is touched.
  const std::time_t seconds = std::time(nullptr);
  std::tm now{};
  localtime_r(&seconds, &now);
  std::vector<std::pair<VFilePath, VFilePath>> renamed;
  auto putBack = [&] {
    for (auto it = renamed.rbegin(); it != renamed.rend(); ++it)
      ::rename(it->second.GetNativeUTF8().c_str(), it->first.GetNativeUTF8().c_str());
  };
  for (const char* extension : {"Q7D", "Q7Indx"}) {
    VFilePath file = data;
    file.SetExtension(VString(extension));
    if (!VFile(file).Exists()) continue;
    VFilePath kept = file;
    kept.SetFileName(DamagedFileName(file, VString(extension), now), true);
    if (VFile(kept).Exists() || ::rename(file.GetNativeUTF8().c_str(), kept.GetNativeUTF8().c_str()) != 0) {
      putBack();
      ThrowError(VE_DB_DATA_FILE_REFUSED, file.GetPath(), VString("cannot be kept under a time-stamped name"));
      return kDataFile_RecoveryFailed;
    }
    renamed.emplace_back(file, kept);
  }
  Errors seen;
  if (Collect(seen, [&] { return fBase->CreateDataFileFromJournal(data.GetNativeUTF8(), journal.GetNativeUTF8()); }) !=
      VE_OK) {
    putBack();
    PassOn(seen);
    ThrowError(VE_DB_DATA_FILE_REFUSED, data.GetPath(), VString("cannot be rebuilt from its journal"));
    return kDataFile_NeedsRecovery;
  }
  return kDataFile_Open;
}

// The data file last opened with the structure is kept in the structure's properties:
// relative to the structure's folder when it lies inside it (so that the folder can move),
// else in full.
bool VQ7Database_application_impl::_GetRecordedDataFile(VFilePath& outFile) const {
  VRefPtr<VValueBag> properties = AdoptRef(RetainExtraProperties());
  VString recorded;
  VFilePath folder;
  if (!properties || !properties->GetString(DBQ7BagKeys::data_file_path, recorded) || recorded.IsEmpty() ||
      !fStructureFile.GetParent(folder))
    return false;
  outFile = recorded.Std().starts_with(u"/") ? VFilePath(recorded) : VFilePath(folder, recorded, FPS_POSIX);
  return outFile.IsFile();
}

void VQ7Database_application_impl::_RecordDataFile(const VFilePath& data) {
  VFilePath folder, recorded;
  if (!fStructureWritable || !fStructureFile.GetParent(folder)) return;
  if (_GetRecordedDataFile(recorded) && recorded == data) return;
  VString text;
  if (!data.IsChildOf(folder) || !data.GetRelativePath(folder, text, FPS_POSIX)) text = data.GetPath();
  VRefPtr<VValueBag> properties = AdoptRef(CopyExtraProperties());
  properties->SetString(DBQ7BagKeys::data_file_path, text);
  SetExtraProperties(properties.Get());
}

sWORD VQ7Database_application_impl::_OpenDBQ7DataFile(const VFilePath& dataFile, bool checkFlag) {
  sLONG flags = 0x12;
  if (fParams->fDataConversionMode == 2) flags |= 0x20;
  if (fParams->fAllowedToOpenOneVersionMoreRecentData) flags |= 0x800;
  if (!checkFlag) flags |= DBQ7_OpenNoCheck;
  Errors seen;
  if (Collect(seen, [&] { return fBase->OpenDataFile(dataFile.GetNativeUTF8(), flags); }) == VE_OK) {
    fDataWritable = true;
    return 0;
  }
  if (Holds(seen, VE_DBQ7_DATA_DOES_NOT_MATCH_STRUCTURE)) {
    PassOn(seen);
    ThrowError(VE_DB_DATA_FILE_REFUSED, dataFile.GetPath(), VString("belongs to another structure"));
    return kDataFile_Refused;
  }
  if (Holds(seen, VE_DBQ7_FILE_IN_USE)) {
    // Another program works with this data file: refused, never recovered.
    PassOn(seen);
    ThrowError(VE_DB_DATA_FILE_REFUSED, dataFile.GetPath(), VString("is open in another program"));
    return kDataFile_Refused;
  }
  PassOn(seen);
  ThrowError(VE_DB_DATA_FILE_REFUSED, dataFile.GetPath(), VString("needs recovery"));
  return 1;
}

sWORD VQ7Database_application_impl::_OpenJournal() {
  std::string path;
  VUUID link;
  Errors seen;
  if (Collect(seen, [&] { return fBase->GetJournalInfos(path, link); }) != VE_OK) {
    PassOn(seen);
    return kDataFile_NeedsRecovery;
  }
  if (path.empty()) {
    if (!(GetStructJournalFlagEnabled() && fDataWritable)) return kDataFile_Open;
    VFilePath journal = fDataFile;
    journal.SetExtension(VString("journal"));
    // A journal the structure asks for and the data file lacks is started now.
    if (Collect(seen, [&] { return fBase->SetJournalFile(journal.GetNativeUTF8()); }) == VE_OK) return kDataFile_Open;
    PassOn(seen);
    return kDataFile_NoJournal;
  }
  // A journal moved with its data file is found beside it (the engine checks its link).
  const VFilePath stored{VString(path.c_str())};
  VString journalName;
  if (!VFile(stored).Exists() && stored.GetFileName(journalName, true)) {
    VFilePath beside = fDataFile;
    beside.SetFileName(journalName, true);
    if (VFile(beside).Exists()) path = beside.GetNativeUTF8();
  }
  VError err = Collect(seen, [&] { return fBase->OpenJournal(path, link, true); });
  if (err == VE_DBQ7_JOURNAL_NEEDS_INTEGRATION) {
    // Operations the data file lacks: integrated, then the journal goes on.
    seen.clear();
    err = Collect(seen, [&] { return fBase->IntegrateJournal(path); });
    if (err == VE_OK) err = Collect(seen, [&] { return fBase->OpenJournal(path, link, true); });
    if (err != VE_OK) {
      PassOn(seen);
      ThrowError(VE_DB_DATA_FILE_REFUSED, VString(path.c_str()), VString("journal cannot be integrated"));
      return kDataFile_NeedsRecovery;
    }
  }
  if (err == VE_OK || err == VE_DBQ7_JOURNAL_NOT_FOUND) return kDataFile_Open;  // missing: a new one was started
  // Another data file's journal, or none readable: there is nobody to choose another one,
  // so the data file is not worked with without its journal.
  PassOn(seen);
  ThrowError(VE_DB_DATA_FILE_REFUSED, VString(path.c_str()),
             VString(err == VE_DBQ7_JOURNAL_DOES_NOT_MATCH ? "journal of another data file" : "journal cannot be opened"));
  return kDataFile_NoJournal;
}

void VQ7Database_application_impl::_AskRestart(sWORD code) {
  VRefPtr<VDatabaseStartupParameters> next = AdoptRef(fParams->CloneForRestart());
  if (!next) return;
  const char* reason = "";
  switch (code) {
    case kDataFile_RecoveryFailed:
      next->fOpenTools = true;
      reason = "open_tools";
      break;
    case kDataFile_NeedsRecovery:
      next->fDataOpeningMode = 4;
      reason = "data_opening_mode 4";
      break;
    default:
      next->fDataFile = VFilePath();
      next->fCreateDataFile = false;
      reason = "without the data file";
      break;
  }
  VValueBagPtr bag = AdoptRef(new VValueBag());
  next->SaveToBag(*bag);
  RequestRestart(*bag, VString(reason));
}

}  // namespace q7
