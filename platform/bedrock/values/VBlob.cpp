#include "platform/bedrock/values/VBlob.h"

#include <algorithm>
#include <cstring>

#include "platform/bedrock/streams/VStream.h"
#include "platform/bedrock/text/VString.h"

namespace vkit {

namespace {
constexpr VSize kChunk = 64 * 1024;  // bytes moved at a time between blobs and streams
}

void VBlob::SetNull(bool isNull) {
  VValueSingle::SetNull(isNull);
  if (isNull) SetSize(0);
}

void VBlob::GetString(VString& out) const { out.Clear(); }

void VBlob::FromValue(const VValueSingle& other) {
  if (other.IsNull()) {
    SetNull(true);
    return;
  }
  fIsNull = false;
  if (other.GetValueKind() != VK_BLOB) {
    SetSize(0);
    return;
  }
  const VBlob& src = static_cast<const VBlob&>(other);
  if (&src == this) return;
  VSize size = src.GetSize();
  if (SetSize(size) != VE_OK) return;
  uint8_t buffer[kChunk];
  for (VSize done = 0; done < size;) {
    VSize n = std::min(kChunk, size - done);
    src.GetData(buffer, n, done);
    PutData(buffer, n, done);
    done += n;
  }
}

int VBlob::CompareToSameKind(const VValueSingle& other, bool) const {
  if (other.GetValueKind() != VK_BLOB) return IsEmpty() ? 0 : 1;
  const VBlob& b = static_cast<const VBlob&>(other);
  VSize sa = GetSize(), sb = b.GetSize(), common = std::min(sa, sb);
  uint8_t ba[4096], bb[4096];
  for (VSize done = 0; done < common;) {
    VSize n = std::min(sizeof ba, common - done);
    GetData(ba, n, done);
    b.GetData(bb, n, done);
    if (int c = std::memcmp(ba, bb, n)) return c < 0 ? -1 : 1;
    done += n;
  }
  return sa == sb ? 0 : (sa < sb ? -1 : 1);
}

VError VBlob::WriteToStream(VStream* stream, sLONG) const {
  VSize size = GetSize();
  stream->PutLong8(sLONG8(size));
  uint8_t buffer[kChunk];
  for (VSize done = 0; done < size && stream->GetLastError() == VE_OK;) {
    VSize n = std::min(kChunk, size - done);
    GetData(buffer, n, done);
    stream->PutData(buffer, n);
    done += n;
  }
  return stream->GetLastError();
}

VError VBlob::ReadFromStream(VStream* stream, sLONG) {
  sLONG8 size = stream->GetLong8();
  if (stream->GetLastError() != VE_OK) return stream->GetLastError();
  if (size < 0 || size > stream->GetBytesLeft()) return stream->SetError(VE_STREAM_BAD_DATA);
  VError err = SetSize(VSize(size));
  if (err != VE_OK) return stream->SetError(err);
  uint8_t buffer[kChunk];
  for (VSize done = 0; done < VSize(size) && stream->GetLastError() == VE_OK;) {
    VSize n = std::min(kChunk, VSize(size) - done);
    if (stream->GetBytes(buffer, n) == VE_OK) PutData(buffer, n, done);
    done += n;
  }
  if (stream->GetLastError() != VE_OK) {
    SetSize(0);
    return stream->GetLastError();
  }
  fIsNull = false;
  return VE_OK;
}

}  // namespace vkit
