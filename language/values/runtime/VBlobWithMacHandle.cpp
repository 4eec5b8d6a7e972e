#include "language/values/runtime/VBlobWithMacHandle.h"

#include <algorithm>
#include <cstring>

#include "language/values/runtime/MacHandles.h"
#include "platform/bedrock/streams/VStream.h"

namespace q7 {

using namespace vkit;

VBlobWithMacHandle::VBlobWithMacHandle(char** block) : fBlock(block) { fIsNull = false; }

VBlobWithMacHandle::VBlobWithMacHandle(const VBlobWithMacHandle& other) : VBlob(other.IsNull()) {
  handletohandle(other.fBlock, &fBlock);
}

VBlobWithMacHandle::~VBlobWithMacHandle() { _FreeBlock(); }

void VBlobWithMacHandle::_FreeBlock() { effhandle(&fBlock); }

VBlobWithMacHandle* VBlobWithMacHandle::Clone() const { return new VBlobWithMacHandle(*this); }

void VBlobWithMacHandle::FromValueSameKind(const VBlobWithMacHandle& other) {
  if (&other == this) return;
  _FreeBlock();
  handletohandle(other.fBlock, &fBlock);
  fIsNull = other.IsNull();
}

void VBlobWithMacHandle::FromValue(const VValueSingle& other) {
  if (auto* same = dynamic_cast<const VBlobWithMacHandle*>(&other)) FromValueSameKind(*same);
  else VBlob::FromValue(other);
}

VSize VBlobWithMacHandle::GetSize() const { return VSize(GetHandleSize(fBlock)); }

VError VBlobWithMacHandle::SetSize(VSize size) {
  if (size > VSize(kMaxBlockSize)) return VE_MEMORY_FULL;
  if (fBlock) return sethsize(fBlock, int(size), 0) == 0 ? VE_OK : VE_MEMORY_FULL;
  if (size == 0) return VE_OK;
  fBlock = nouvhandle(int(size), 0);
  return fBlock ? VE_OK : VE_MEMORY_FULL;
}

VError VBlobWithMacHandle::GetData(void* buffer, VSize size, VSize offset, VSize* outCopied) const {
  VSize total = GetSize();
  VSize n = offset >= total ? 0 : std::min(size, total - offset);
  if (n) std::memcpy(buffer, *fBlock + offset, n);
  if (outCopied) *outCopied = n;
  return n < size ? VE_STREAM_EOF : VE_OK;
}

VError VBlobWithMacHandle::PutData(const void* buffer, VSize size, VSize offset) {
  if (offset > VSize(kMaxBlockSize) || size > VSize(kMaxBlockSize) - offset) return VE_MEMORY_FULL;
  VSize end = offset + size;
  if (fBlock) {
    if (end > GetSize() && sethsize(fBlock, int(end), 0) != 0) return VE_MEMORY_FULL;
    fIsNull = false;
  } else {
    // A new block of exactly what is written; the bytes before the offset are zeros.
    if (!(fBlock = nouvhandle(int(end), 0))) return VE_MEMORY_FULL;
  }
  if (size) std::memcpy(*fBlock + offset, buffer, size);
  return VE_OK;
}

const void* VBlobWithMacHandle::LoadFromPtr(const void* data, VSize available) {
  _FreeBlock();
  if (available < 4) return nullptr;
  sLONG length;
  std::memcpy(&length, data, 4);
  const auto* bytes = static_cast<const char*>(data) + 4;
  if (length < 1) return bytes;
  if (VSize(length) > available - 4) return nullptr;
  if (!(fBlock = nouvhandle(length))) return nullptr;
  std::memcpy(*fBlock, bytes, size_t(length));
  return bytes + length;
}

void* VBlobWithMacHandle::WriteToPtr(void* data) const {
  sLONG length = GetHandleSize(fBlock);
  std::memcpy(data, &length, 4);
  auto* bytes = static_cast<char*>(data) + 4;
  if (length > 0) std::memcpy(bytes, *fBlock, size_t(length));
  return bytes + length;
}

VError VBlobWithMacHandle::ReadFromStream(VStream* stream, sLONG) {
  _FreeBlock();
  sLONG length = stream->GetLong();
  if (VError err = stream->GetLastError(); err != VE_OK) return err;
  if (length < 1) return VE_OK;
  // A length beyond what the stream holds is bad data, not a reason to allocate.
  sLONG8 size = stream->GetSize();
  if (length > kMaxBlockSize || (size > 0 && length > stream->GetBytesLeft())) return stream->SetError(VE_STREAM_BAD_DATA);
  if (!(fBlock = nouvhandle(length))) return stream->SetError(VE_MEMORY_FULL);
  return stream->GetBytes(*fBlock, VSize(length));
}

VError VBlobWithMacHandle::WriteToStream(VStream* stream, sLONG) const {
  sLONG length = GetHandleSize(fBlock);
  stream->PutLong(length);
  if (length > 0) stream->PutData(*fBlock, VSize(length));
  return stream->GetLastError();
}

}  // namespace q7
