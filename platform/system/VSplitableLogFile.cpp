#include "platform/system/VSplitableLogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>

#include "platform/bedrock/errors/VErrorContext.h"

namespace vkit {

sLONG VSplitableLogFile::sDefaultMaxLogsToKeep = 10;

namespace {

const char* LevelName(EMessageLevel inLevel) {
  static const char* const sNames[] = {"Dump", "Trace", "Debug", "Assert", "Info", "Warning", "Error", "Fatal"};
  return inLevel >= 0 && inLevel <= EML_Fatal ? sNames[inLevel] : "Level?";
}

// "2024-05-01T12:34:56.789Z", in UTC.
std::string TimeStamp() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm parts{};
  gmtime_r(&now.tv_sec, &parts);
  char text[96];
  snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ", parts.tm_year + 1900, parts.tm_mon + 1,
           parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, now.tv_nsec / 1000000);
  return text;
}

// A line of the log never spans lines: line ends in a message are written as "\n", so that a
// message cannot forge entries.
void AppendOneLine(std::string& ioLine, const std::string& inText) {
  for (char c : inText) {
    if (c == '\n') ioLine += "\\n";
    else if (c == '\r') ioLine += "\\r";
    else ioLine += c;
  }
}

}  // namespace

VSplitableLogFile::VSplitableLogFile(const VString& inFolder, const VString& inName, sLONG8 inMaxFileSize,
                                     sLONG inMaxLogsToKeep)
    : fFolder(inFolder),
      fName(inName),
      fMaxFileSize(inMaxFileSize > 0 ? inMaxFileSize : kDefaultMaxFileSize),
      fMaxLogsToKeep(inMaxLogsToKeep >= 1 ? inMaxLogsToKeep : 1) {}

VSplitableLogFile::~VSplitableLogFile() {
  if (fFile) fclose(fFile);
}

VString VSplitableLogFile::GetFilePath(sLONG inIndex) const {
  VString path(fFolder);
  path.AppendChar('/').AppendString(fName);
  if (inIndex > 0) path.AppendChar('_').AppendLong(inIndex);
  path.AppendCString(".log");
  return path;
}

VError VSplitableLogFile::_Open() {
  std::string path = GetFilePath(0).ToUTF8();
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  struct stat st{};
  if (fd < 0 || fstat(fd, &st) != 0 || !(fFile = fdopen(fd, "a"))) {
    int e = errno;
    if (fd >= 0) close(fd);
    auto* err = new VErrorBase(VE_FILE_CANNOT_OPEN, e);
    err->SetParameter(VString("path"), VString(path));
    return PushErrorAndRelease(err);
  }
  fSize = st.st_size;
  return VE_OK;
}

void VSplitableLogFile::_Split() {
  if (fFile) fclose(fFile);
  fFile = nullptr;
  std::remove(GetFilePath(fMaxLogsToKeep - 1).ToUTF8().c_str());
  for (sLONG i = fMaxLogsToKeep - 2; i >= 0; --i)
    std::rename(GetFilePath(i).ToUTF8().c_str(), GetFilePath(i + 1).ToUTF8().c_str());
  if (fMaxLogsToKeep == 1) std::remove(GetFilePath(0).ToUTF8().c_str());
}

VError VSplitableLogFile::AppendLine(const VString& inLine) {
  std::string line = TimeStamp() + " ";
  AppendOneLine(line, inLine.ToUTF8());
  line += '\n';

  std::lock_guard lock(fMutex);
  if (!fFile) {
    if (VError err = _Open(); err != VE_OK) return err;
  }
  // A file is split before it grows past its limit, unless it is empty (an overlong line
  // still goes somewhere).
  if (fSize > 0 && fSize + sLONG8(line.size()) > fMaxFileSize) {
    _Split();
    if (VError err = _Open(); err != VE_OK) return err;
  }
  if (fwrite(line.data(), 1, line.size(), fFile) != line.size() || fflush(fFile) != 0)
    return ThrowError(VE_FILE_CANNOT_WRITE, GetFilePath(0));
  fSize += sLONG8(line.size());
  return VE_OK;
}

void VSplitableLogFile::Put(const VLogEntry& inEntry) {
  VString line;
  line.AppendCString("[").AppendCString(LevelName(inEntry.fLevel)).AppendCString("] ");
  if (inEntry.fComponent != 0) {
    VString signature;
    signature.FromOsType(inEntry.fComponent);
    line.AppendString(signature).AppendCString(": ");
  }
  line.AppendString(inEntry.fMessage);
  StErrorContextInstaller quiet(false, true);  // a failing log must not disturb its caller
  AppendLine(line);
}

}  // namespace vkit
