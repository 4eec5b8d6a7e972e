#include "app/Q7ProgramLog.h"

#include <filesystem>
#include <mutex>

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/system/VSplitableLogFile.h"

namespace q7 {

using namespace vkit;

namespace {

struct ProgramLog {
  std::mutex fMutex;
  VLogger fLogger;
  VRefPtr<VSplitableLogFile> fFile;
};

ProgramLog& TheLog() {
  static ProgramLog log;
  return log;
}

}  // namespace

VLogger& GetQ7ProgramLogger() { return TheLog().fLogger; }

bool OpenQ7ProgramLogFile(const VString& logsFolder) {
  std::error_code ec;
  std::filesystem::create_directories(logsFolder.ToUTF8(), ec);
  if (ec) return false;
  CloseQ7ProgramLogFile();
  ProgramLog& log = TheLog();
  std::lock_guard<std::mutex> lock(log.fMutex);
  log.fFile = AdoptRef(new VSplitableLogFile(logsFolder, VString("q7")));
  log.fLogger.AddLogListener(log.fFile.Get());
  return true;
}

void CloseQ7ProgramLogFile() {
  ProgramLog& log = TheLog();
  std::lock_guard<std::mutex> lock(log.fMutex);
  if (!log.fFile) return;
  log.fLogger.RemoveLogListener(log.fFile.Get());
  log.fFile.Clear();
}

VString GetQ7ProgramLogFilePath() {
  ProgramLog& log = TheLog();
  std::lock_guard<std::mutex> lock(log.fMutex);
  return log.fFile ? log.fFile->GetFilePath() : VString();
}

}  // namespace q7
