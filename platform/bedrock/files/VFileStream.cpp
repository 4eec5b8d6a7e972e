#include "platform/bedrock/files/VFileStream.h"

#include <algorithm>
#include <cstring>

#include "platform/bedrock/errors/VErrorContext.h"

namespace vkit {

VFileStream::VFileStream(const VFile* file, FileOpenOptions options, VSize bufferSize)
    : fFile(const_cast<VFile*>(file)), fOptions(options), fBufferSize(std::max<VSize>(bufferSize, 512)) {}

VFileStream::~VFileStream() {
  if (IsWriting()) CloseWriting(false);
  else if (IsReading()) CloseReading();
}

VError VFileStream::DoOpenReading() {
  if (!fFile) return VE_STREAM_NOT_OPENED;
  VFileDesc* desc = nullptr;
  VError err = fFile->Open(FA_READ, &desc, FO_Sequential);
  if (err != VE_OK) return err;
  fDesc.reset(desc);
  fBuffer.resize(fBufferSize);
  fBufferStart = fCursor = 0;
  fBufferLength = 0;
  fDirty = false;
  return fDesc->GetSize(&fFileSize);
}

VError VFileStream::DoCloseReading() {
  fDesc.reset();
  fBuffer = {};
  return VE_OK;
}

VError VFileStream::DoOpenWriting() {
  if (!fFile) return VE_STREAM_NOT_OPENED;
  VFileDesc* desc = nullptr;
  int options = FO_CreateIfNotFound | (fOptions & FO_Overwrite);
  VError err = fFile->Open(FA_READ_WRITE, &desc, FileOpenOptions(options));
  if (err != VE_OK) return err;
  fDesc.reset(desc);
  fBuffer.resize(fBufferSize);
  fBufferStart = fCursor = 0;
  fBufferLength = 0;
  fDirty = false;
  return VE_OK;
}

VError VFileStream::DoCloseWriting(bool /*setSize*/) {
  VError err = _WriteBuffer();  // VStream flushed already unless an error stopped it
  fDesc.reset();
  fBuffer = {};
  return err;
}

VError VFileStream::_WriteBuffer() {
  if (!fDirty || !fDesc) return VE_OK;
  fDirty = false;
  VError err = fDesc->PutData(fBuffer.data(), fBufferLength, fBufferStart);
  fBufferLength = 0;
  return err;
}

VError VFileStream::DoGetData(void* buffer, VSize* ioCount) {
  auto* out = static_cast<uint8_t*>(buffer);
  VSize wanted = *ioCount, done = 0;
  while (done < wanted) {
    // From the buffer when the cursor lies in it.
    if (fCursor >= fBufferStart && fCursor < fBufferStart + sLONG8(fBufferLength)) {
      VSize offset = VSize(fCursor - fBufferStart);
      VSize n = std::min(wanted - done, fBufferLength - offset);
      std::memcpy(out + done, fBuffer.data() + offset, n);
      done += n;
      fCursor += sLONG8(n);
      continue;
    }
    VSize left = wanted - done;
    VSize got = 0;
    VError err;
    if (left >= fBufferSize) {  // large reads go straight to the caller's memory
      err = fDesc->GetData(out + done, left, fCursor, &got);
      done += got;
      fCursor += sLONG8(got);
    } else {
      err = fDesc->GetData(fBuffer.data(), fBufferSize, fCursor, &got);
      fBufferStart = fCursor;
      fBufferLength = got;
    }
    if (err != VE_OK && err != VE_STREAM_EOF) {
      *ioCount = done;
      return err;
    }
    if (got == 0) break;  // end of file
  }
  *ioCount = done;
  return VE_OK;  // VStream reports the short read as VE_STREAM_EOF
}

VError VFileStream::DoPutData(const void* buffer, VSize count) {
  const auto* in = static_cast<const uint8_t*>(buffer);
  // The buffer takes writes that continue (or overwrite) what it holds.
  bool contiguous = fDirty && fCursor >= fBufferStart && fCursor <= fBufferStart + sLONG8(fBufferLength);
  if (!contiguous) {
    if (VError err = _WriteBuffer(); err != VE_OK) return err;
    fBufferStart = fCursor;
    fBufferLength = 0;
  }
  VSize offset = VSize(fCursor - fBufferStart);
  if (offset + count <= fBufferSize) {
    std::memcpy(fBuffer.data() + offset, in, count);
    fBufferLength = std::max(fBufferLength, offset + count);
    fDirty = true;
    fCursor += sLONG8(count);
    return VE_OK;
  }
  // Too large for what is left of the buffer: write the buffer, then the bytes.
  if (VError err = _WriteBuffer(); err != VE_OK) return err;
  VError err = fDesc->PutData(in, count, fCursor);
  if (err == VE_OK) fCursor += sLONG8(count);
  fBufferStart = fCursor;
  return err;
}

VError VFileStream::DoSetPos(sLONG8 pos) {
  if (IsReading() && pos > fFileSize) return VE_STREAM_EOF;
  fCursor = pos;
  return VE_OK;
}

sLONG8 VFileStream::DoGetSize() {
  if (!fDesc) return 0;
  if (IsReading()) return fFileSize;
  sLONG8 size = 0;
  StErrorContextInstaller silent(false, true);
  fDesc->GetSize(&size);
  return fDirty ? std::max(size, fBufferStart + sLONG8(fBufferLength)) : size;
}

VError VFileStream::DoSetSize(sLONG8 size) {
  if (!IsWriting() || !fDesc) return VE_STREAM_CANNOT_WRITE;
  if (VError err = _WriteBuffer(); err != VE_OK) return err;
  return fDesc->SetSize(size);
}

VError VFileStream::DoFlush() { return _WriteBuffer(); }

}  // namespace vkit
