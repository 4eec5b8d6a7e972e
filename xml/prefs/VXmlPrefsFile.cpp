#include "xml/prefs/VXmlPrefsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/errors/VError.h"

namespace q7 {

VXmlPrefsFile::VXmlPrefsFile(vkit::VFile* file, const char* creationNamespace) : fFile(file) {
  if (creationNamespace) SetGlobalCreationNamespace(creationNamespace);
}

bool VXmlPrefsFile::InitFromXmlFile(uint8_t validate) {
  if (!fFile) return false;
  if (!fFile->Exists()) return InitFromXml(nullptr, 0, validate);
  std::string bytes;
  if (fFile->GetContent(bytes) != vkit::VE_OK) return false;
  return InitFromXml(bytes.c_str(), validate);  // up to the first zero byte
}

namespace {

// Writes the bytes to a new file beside the path, flushed, then renames it over the path.
bool WriteAndReplace(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += size_t(n);
  }
  const bool written = done == bytes.size() && fsync(fd) == 0;
  fchmod(fd, 0644);
  if (close(fd) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

vkit::VError VXmlPrefsFile::SaveOnDisk() {
  SerializeInXml(true, nullptr, nullptr, nullptr);
  if (!fFile) return vkit::VE_OK;
  const std::vector<uint8_t>& bytes = GetDocument() ? GetSerializedBytes() : std::vector<uint8_t>();
  if (bytes.empty()) return fFile->Exists() ? fFile->Delete() : vkit::VE_OK;
  if (fFile->Exists()) {
    std::vector<uint8_t> current;
    if (fFile->GetContent(current) == vkit::VE_OK && current == bytes) return vkit::VE_OK;
  }
  vkit::VString path;
  fFile->GetPath(path, vkit::FPS_POSIX);
  if (!WriteAndReplace(path.ToUTF8(), bytes)) return vkit::ThrowError(vkit::VE_FILE_CANNOT_WRITE, path);
  return vkit::VE_OK;
}

}  // namespace q7
