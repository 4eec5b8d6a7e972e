// An open file: reads and writes at a position, size, flush. Made by VFile::Open; closes
// the file when destroyed. Every failure pushes a toolbox error naming the file.
#pragma once

#include "platform/bedrock/errors/VError.h"
#include "platform/bedrock/files/VFilePath.h"
#include "platform/bedrock/kernel/VObject.h"

namespace vkit {

// How a file is opened.
enum FileAccess { FA_READ = 1, FA_READ_WRITE = 2 };
// Open options (bits): create the file when missing, empty an existing one, hint that the
// file is read from start to end. Without FO_CreateIfNotFound the file must exist.
enum FileOpenOptions { FO_Default = 0, FO_CreateIfNotFound = 2, FO_Overwrite = 4, FO_Sequential = 8 };

class VFileDesc : public VObject {
 public:
  ~VFileDesc() override;
  VFileDesc(const VFileDesc&) = delete;
  VFileDesc& operator=(const VFileDesc&) = delete;

  // Opens path; on failure pushes the error, returns it and leaves *outDesc null.
  static VError Open(const VFilePath& path, FileAccess access, FileOpenOptions options, VFileDesc** outDesc);

  const VFilePath& GetPath() const { return fPath; }
  FileAccess GetAccess() const { return fAccess; }

  // Reads up to count bytes at pos (kCurrentPos: at the current position, which then
  // moves); *outRead receives what was read. Reading past the end reads fewer bytes and
  // answers VE_STREAM_EOF.
  static constexpr sLONG8 kCurrentPos = -1;
  VError GetData(void* buffer, VSize count, sLONG8 pos = kCurrentPos, VSize* outRead = nullptr);
  // Writes count bytes at pos (kCurrentPos: at the current position, which then moves).
  VError PutData(const void* buffer, VSize count, sLONG8 pos = kCurrentPos);

  sLONG8 GetPos() const { return fPos; }
  VError SetPos(sLONG8 pos);
  VError GetSize(sLONG8* outSize) const;
  VError SetSize(sLONG8 size);
  VError Flush();

 private:
  VFileDesc(int fd, const VFilePath& path, FileAccess access) : fFD(fd), fPath(path), fAccess(access) {}

  int fFD;
  VFilePath fPath;
  FileAccess fAccess;
  sLONG8 fPos = 0;
};

}  // namespace vkit
