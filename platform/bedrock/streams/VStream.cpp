#include "platform/bedrock/streams/VStream.h"

#include <cstring>
#include <vector>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/text/VString.h"

namespace vkit {

VError VStream::SetError(VError err) {
  if (err != VE_OK && fLastError == VE_OK) fLastError = err;
  return fLastError;
}

VError VStream::OpenReading() {
  if (fMode != Mode::kClosed) return SetError(VE_STREAM_CANNOT_READ);
  fLastError = VE_OK;
  fPos = 0;
  VError err = DoOpenReading();
  if (err == VE_OK) err = DoSetPos(0);
  if (err == VE_OK) fMode = Mode::kReading;
  return SetError(err);
}

VError VStream::CloseReading() {
  if (fMode != Mode::kReading) return VE_STREAM_NOT_OPENED;
  fMode = Mode::kClosed;
  VError err = DoCloseReading();
  return err != VE_OK ? err : fLastError;
}

VError VStream::OpenWriting() {
  if (fMode != Mode::kClosed) return SetError(VE_STREAM_CANNOT_WRITE);
  fLastError = VE_OK;
  fPos = 0;
  VError err = DoOpenWriting();
  if (err == VE_OK) fMode = Mode::kWriting;
  return SetError(err);
}

VError VStream::CloseWriting(bool setSize) {
  if (fMode != Mode::kWriting) return VE_STREAM_NOT_OPENED;
  VError err = DoFlush();
  if (err == VE_OK && setSize && fLastError == VE_OK) err = DoSetSize(fPos);
  if (err == VE_UNIMPLEMENTED) err = VE_OK;
  VError closeErr = DoCloseWriting(setSize);
  fMode = Mode::kClosed;
  if (err == VE_OK) err = closeErr;
  return err != VE_OK ? err : fLastError;
}

VError VStream::GetData(void* buffer, VSize* ioCount) {
  if (fLastError != VE_OK) {
    *ioCount = 0;
    return fLastError;
  }
  if (fMode != Mode::kReading) {
    *ioCount = 0;
    return SetError(VE_STREAM_NOT_OPENED);
  }
  VSize asked = *ioCount;
  VError err = DoGetData(buffer, ioCount);
  fPos += sLONG8(*ioCount);
  if (err == VE_OK && *ioCount < asked) err = VE_STREAM_EOF;
  return SetError(err);
}

VError VStream::GetBytes(void* buffer, VSize count) {
  VSize n = count;
  VError err = GetData(buffer, &n);
  if (n < count) std::memset(static_cast<uint8_t*>(buffer) + n, 0, count - n);
  return err;
}

VError VStream::PutData(const void* buffer, VSize count) {
  if (fLastError != VE_OK) return fLastError;
  if (fMode != Mode::kWriting) return SetError(VE_STREAM_NOT_OPENED);
  if (count == 0) return VE_OK;
  VError err = DoPutData(buffer, count);
  if (err == VE_OK) fPos += sLONG8(count);
  return SetError(err);
}

VError VStream::PutReal(Real v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return PutSwapped(bits);
}

Real VStream::GetReal() {
  uint64_t bits = GetSwapped<uint64_t>();
  Real v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

uint8_t VStream::GetByte() {
  uint8_t v = 0;
  GetBytes(&v, 1);
  return v;
}

VError VStream::PutWords(const sWORD* v, VIndex count) {
  for (VIndex i = 0; i < count && fLastError == VE_OK; ++i) PutWord(v[i]);
  return fLastError;
}

VError VStream::PutLongs(const sLONG* v, VIndex count) {
  for (VIndex i = 0; i < count && fLastError == VE_OK; ++i) PutLong(v[i]);
  return fLastError;
}

VError VStream::GetWords(sWORD* v, VIndex count) {
  for (VIndex i = 0; i < count; ++i) v[i] = GetWord();
  return fLastError;
}

VError VStream::GetLongs(sLONG* v, VIndex count) {
  for (VIndex i = 0; i < count; ++i) v[i] = GetLong();
  return fLastError;
}

VError VStream::PutString(const VString& s) {
  PutLong(s.GetLength());
  if (!fNeedSwap) return PutData(s.GetCPointer(), VSize(s.GetLength()) * 2);
  for (VIndex i = 0; i < s.GetLength() && fLastError == VE_OK; ++i) PutWord(sWORD(s[i]));
  return fLastError;
}

VError VStream::GetString(VString& s) {
  s.Clear();
  sLONG n = GetLong();
  if (fLastError != VE_OK) return fLastError;
  if (n < 0 || sLONG8(n) * 2 > GetBytesLeft()) return SetError(VE_STREAM_BAD_DATA);
  std::u16string& text = s.StdForModify();
  text.resize(size_t(n));
  GetBytes(text.data(), size_t(n) * 2);
  if (fNeedSwap)
    for (auto& c : text) c = UniChar(ByteSwap(uint16_t(c)));
  if (fLastError != VE_OK) s.Clear();
  return fLastError;
}

VError VStream::SetPos(sLONG8 pos) {
  if (fLastError != VE_OK) return fLastError;
  if (pos < 0) return SetError(VE_INVALID_PARAMETER);
  VError err = DoSetPos(pos);
  if (err == VE_OK) fPos = pos;
  return SetError(err);
}

sLONG8 VStream::GetSize() {
  sLONG8 s = DoGetSize();
  return (fMode == Mode::kWriting && fPos > s) ? fPos : s;
}

VError VStream::SetSize(sLONG8 size) { return SetError(DoSetSize(size)); }

VError VStream::Flush() { return fMode == Mode::kWriting ? SetError(DoFlush()) : fLastError; }

}  // namespace vkit
