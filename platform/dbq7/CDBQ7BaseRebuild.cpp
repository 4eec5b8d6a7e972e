// A data file rebuilt from its journal.
#include <unistd.h>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/DBQ7Types.h"

namespace vkit {

VError CDBQ7Base::CreateDataFileFromJournal(const std::string& path, const std::string& journalPath) {
  VUUID link;
  {
    DBQ7Journal journal;
    if (VError err = journal.Open(journalPath, false, false)) return err;
    link = journal.GetLink();
  }
  if (VError err = CreateDataFile(path, 2, std::string())) return err;
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  // The new file takes the journal's link, with none of its operations yet.
  VError err = fData.Exec("BEGIN IMMEDIATE");
  if (err == VE_OK) err = _WriteDataInfo(fData, "journal_link", DBQ7UUIDToText(link));
  if (err == VE_OK) err = _WriteDataInfo(fData, "journal_last", "0");
  if (err == VE_OK) err = fData.Exec("COMMIT");
  else {
    StErrorContextInstaller quiet(false, true);
    fData.Exec("ROLLBACK");
  }
  if (err == VE_OK) err = IntegrateJournal(journalPath);
  if (err == VE_OK) err = OpenJournal(journalPath, link, true);
  if (err != VE_OK) {
    StErrorContextInstaller quiet(false, true);
    CloseDataFile();
    ::unlink(path.c_str());
    ::unlink((path + "-wal").c_str());
    ::unlink((path + "-shm").c_str());
  }
  return err;
}

}  // namespace vkit
