// A stream over a file, through a buffer (64 KiB by default): reading or writing, with
// the position and size rules of VStream. Opening for writing creates the file when it
// is missing and keeps its content; closing with setSize cuts the file at the position.
#pragma once

#include <memory>
#include <vector>

#include "platform/bedrock/files/VFile.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/streams/VStream.h"

namespace vkit {

class VFileStream : public VStream {
 public:
  static constexpr VSize kDefaultBufferSize = 64 * 1024;

  // Keeps a reference to the file. FO_Overwrite empties the file when writing starts.
  explicit VFileStream(const VFile* file, FileOpenOptions options = FO_Default, VSize bufferSize = kDefaultBufferSize);
  ~VFileStream() override;

  const VFile* GetVFile() const { return fFile.Get(); }

 protected:
  VError DoOpenReading() override;
  VError DoCloseReading() override;
  VError DoOpenWriting() override;
  VError DoCloseWriting(bool setSize) override;
  VError DoGetData(void* buffer, VSize* ioCount) override;
  VError DoPutData(const void* buffer, VSize count) override;
  VError DoSetPos(sLONG8 pos) override;
  sLONG8 DoGetSize() override;
  VError DoSetSize(sLONG8 size) override;
  VError DoFlush() override;

 private:
  // Writes the dirty bytes of the buffer to the file.
  VError _WriteBuffer();

  VRefPtr<VFile> fFile;
  FileOpenOptions fOptions;
  std::unique_ptr<VFileDesc> fDesc;
  std::vector<uint8_t> fBuffer;  // allocated to its capacity when the stream opens
  VSize fBufferSize;
  sLONG8 fBufferStart = 0;   // file position of fBuffer[0]
  VSize fBufferLength = 0;   // valid bytes (read ahead, or written and not yet flushed)
  bool fDirty = false;
  sLONG8 fCursor = 0;        // file position of the next read or write
  sLONG8 fFileSize = 0;      // size on disk, kept while reading
};

}  // namespace vkit
