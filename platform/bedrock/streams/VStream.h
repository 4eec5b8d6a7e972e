// A sequential stream of bytes, read or written, with a position, a byte-swap flag for
// multi-byte numbers and a sticky error: after the first failure every call does nothing
// and answers that error, so a reader can check once at the end.
// Numbers are written in the machine's order unless the swap flag is set; readers of
// data from elsewhere set the flag from the data's byte-order mark.
#pragma once

#include <string>

#include "platform/bedrock/errors/VError.h"
#include "platform/bedrock/kernel/VObject.h"

namespace vkit {

class VString;

class VStream : public VObject {
 public:
  VStream() = default;
  ~VStream() override = default;
  VStream(const VStream&) = delete;
  VStream& operator=(const VStream&) = delete;

  VError OpenReading();
  VError CloseReading();
  VError OpenWriting();
  VError CloseWriting(bool setSize = true);
  bool IsReading() const { return fMode == Mode::kReading; }
  bool IsWriting() const { return fMode == Mode::kWriting; }

  void SetNeedSwap(bool swap) { fNeedSwap = swap; }
  bool NeedSwap() const { return fNeedSwap; }
  // Writes in little-endian order (swap on big-endian machines) when true, big-endian when false.
  void SetLittleEndian(bool little) { fNeedSwap = (little != kIsLittleEndian); }

  VError GetLastError() const { return fLastError; }
  void ResetLastError() { fLastError = VE_OK; }
  // Records an error (the first one sticks) and returns it.
  VError SetError(VError err);

  // Bytes. GetData reads up to *ioCount bytes and sets *ioCount to what was read;
  // reading fewer than asked is VE_STREAM_EOF. GetBytes is the exact-count form.
  VError GetData(void* buffer, VSize* ioCount);
  VError GetBytes(void* buffer, VSize count);
  VError PutData(const void* buffer, VSize count);

  // Numbers, byte-swapped when the flag is set. On failure reads answer 0.
  VError PutByte(uint8_t v) { return PutData(&v, 1); }
  VError PutBoolean(bool v) { return PutByte(v ? 1 : 0); }
  VError PutWord(sWORD v) { return PutSwapped(uint16_t(v)); }
  VError PutLong(sLONG v) { return PutSwapped(uint32_t(v)); }
  VError PutLong8(sLONG8 v) { return PutSwapped(uint64_t(v)); }
  VError PutReal(Real v);
  VError PutWords(const sWORD* v, VIndex count);
  VError PutLongs(const sLONG* v, VIndex count);
  uint8_t GetByte();
  bool GetBoolean() { return GetByte() != 0; }
  sWORD GetWord() { return sWORD(GetSwapped<uint16_t>()); }
  sLONG GetLong() { return sLONG(GetSwapped<uint32_t>()); }
  sLONG8 GetLong8() { return sLONG8(GetSwapped<uint64_t>()); }
  Real GetReal();
  VError GetWords(sWORD* v, VIndex count);
  VError GetLongs(sLONG* v, VIndex count);
  // Same as above, filling a result and answering the error.
  VError GetByte(uint8_t& v) { v = GetByte(); return fLastError; }
  VError GetWord(sWORD& v) { v = GetWord(); return fLastError; }
  VError GetLong(sLONG& v) { v = GetLong(); return fLastError; }
  VError GetLong8(sLONG8& v) { v = GetLong8(); return fLastError; }
  VError GetReal(Real& v) { v = GetReal(); return fLastError; }

  // Texts: a 32-bit count of UTF-16 units, then the units (swapped with the flag).
  // A count above what is left in the stream is refused (VE_STREAM_BAD_DATA).
  VError PutString(const VString& s);
  VError GetString(VString& s);

  // Position from the start, and size.
  sLONG8 GetPos() const { return fPos; }
  VError SetPos(sLONG8 pos);
  VError SetPosByOffset(sLONG8 offset) { return SetPos(fPos + offset); }
  sLONG8 GetSize();
  VError SetSize(sLONG8 size);
  // Bytes left to read (0 when the size is unknown or we are writing).
  sLONG8 GetBytesLeft() { sLONG8 s = GetSize(); return s > fPos ? s - fPos : 0; }
  VError Flush();

 protected:
  // What a concrete stream provides. DoGetData sets *ioCount to what it read.
  virtual VError DoOpenReading() { return VE_OK; }
  virtual VError DoCloseReading() { return VE_OK; }
  virtual VError DoOpenWriting() { return VE_OK; }
  virtual VError DoCloseWriting(bool /*setSize*/) { return VE_OK; }
  virtual VError DoGetData(void* buffer, VSize* ioCount) = 0;
  virtual VError DoPutData(const void* buffer, VSize count) = 0;
  virtual VError DoSetPos(sLONG8 pos) = 0;
  virtual sLONG8 DoGetSize() = 0;
  virtual VError DoSetSize(sLONG8 size) { return VE_UNIMPLEMENTED; }
  virtual VError DoFlush() { return VE_OK; }

 private:
  enum class Mode { kClosed, kReading, kWriting };

  template <class T>
  VError PutSwapped(T v) {
    if (fNeedSwap) v = ByteSwap(v);
    return PutData(&v, sizeof v);
  }
  template <class T>
  T GetSwapped() {
    T v = 0;
    if (GetBytes(&v, sizeof v) != VE_OK) return 0;
    return fNeedSwap ? ByteSwap(v) : v;
  }

  Mode fMode = Mode::kClosed;
  bool fNeedSwap = false;
  VError fLastError = VE_OK;
  sLONG8 fPos = 0;
};

// Opens a stream for reading (or writing) for a scope and closes it at the end.
class StStreamReading {
 public:
  explicit StStreamReading(VStream* s) : fStream(s) { fStream->OpenReading(); }
  ~StStreamReading() { fStream->CloseReading(); }
 private:
  VStream* fStream;
};
class StStreamWriting {
 public:
  explicit StStreamWriting(VStream* s) : fStream(s) { fStream->OpenWriting(); }
  ~StStreamWriting() { fStream->CloseWriting(); }
 private:
  VStream* fStream;
};

}  // namespace vkit
