// A logger listener appending time-stamped lines to "<name>.log" in a folder. When a line
// would take the file past its size limit, the file is split: "<name>.log" becomes
// "<name>_1.log", "<name>_1.log" becomes "<name>_2.log"..., and the oldest beyond the number
// of logs to keep is deleted.
#pragma once

#include <cstdio>
#include <mutex>

#include "platform/bedrock/errors/VError.h"
#include "platform/system/ILogListener.h"

namespace vkit {

class VSplitableLogFile : public ILogListener {
 public:
  // How many files a log keeps, the current one included.
  static sLONG sDefaultMaxLogsToKeep;
  static constexpr sLONG8 kDefaultMaxFileSize = sLONG8(10) << 20;

  VSplitableLogFile(const VString& inFolder, const VString& inName, sLONG8 inMaxFileSize = kDefaultMaxFileSize,
                    sLONG inMaxLogsToKeep = sDefaultMaxLogsToKeep);

  void Put(const VLogEntry& inEntry) override;
  // Writes one line as it is (a time stamp is put before it).
  VError AppendLine(const VString& inLine);
  VString GetFilePath(sLONG inIndex = 0) const;  // 0: the current file, n: "<name>_n.log"

 protected:
  ~VSplitableLogFile() override;

 private:
  VError _Open();
  void _Split();

  std::mutex fMutex;
  VString fFolder;
  VString fName;
  sLONG8 fMaxFileSize;
  sLONG fMaxLogsToKeep;
  FILE* fFile = nullptr;
  sLONG8 fSize = 0;
};

}  // namespace vkit
