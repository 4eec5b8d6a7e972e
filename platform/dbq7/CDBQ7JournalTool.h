// The data tool that reads a journal on its own: its link UUID and its first operation,
// before the program decides to integrate it or to rebuild a data file from it.
#pragma once

#include "platform/bedrock/kernel/VObject.h"
#include "platform/dbq7/DBQ7Journal.h"

namespace vkit {

class CDBQ7JournalTool : public VRefCountedObject {
 public:
  VError OpenJournal(const std::string& path) { return fJournal.Open(path, false, false); }
  const VUUID& GetDataLink() const { return fJournal.GetLink(); }
  uint8_t GetFirstOperationKind() const { return fJournal.GetFirstOperationKind(); }
  uLONG8 GetLastOperationNumber() const { return fJournal.GetLastEntryNumber(); }
  void CloseJournal() { fJournal.Close(); }

 private:
  DBQ7Journal fJournal;
};

}  // namespace vkit
