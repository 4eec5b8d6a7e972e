// The byte buffer (`buffertemp`): a growable relocatable block with a write length, a
// read position, a byte-order flag and a sticky error, and the writers and readers of
// primitive items on it. Multi-byte integers are in the machine's order, reversed when
// the swap flag is set. Every read is checked against the valid bytes: reading past
// them sets the error -1 and copies nothing.
#pragma once

#include "language/values/cell/ChampVar.h"
#include "platform/bedrock/streams/VStream.h"
#include "platform/bedrock/text/VInlineString.h"

namespace q7 {

struct buffertemp {
  char** handle = nullptr;
  sLONG capacity = 0;
  sLONG length = 0;
  sLONG position = 0;
  bool swap = false;
  uint8_t blockKind = 1;  // 1: nouvhandle/sethsize, 0: nouv2handle/set2hsize
  sWORD error = 0;
};

constexpr sLONG kBuffGrain = 4096;

// Life cycle.
void InitBufTempForWrite(buffertemp& b, bool swap, uint8_t blockKind = 1);
void InitBufTempForRead(buffertemp& b, bool swap, char** block);
void InitBufTempForReadFrom(buffertemp& b, bool swap, char** block, sLONG start);
const char* GetBuffPtr(const buffertemp& b);
inline void BuffUnlock(buffertemp&) {}
inline sLONG GetBuffLen(const buffertemp& b) { return b.length; }
inline sLONG GetBuffPos(const buffertemp& b) { return b.position; }
// Bytes left to read.
inline sLONG GetBuffRemaining(const buffertemp& b) { return b.length > b.position ? b.length - b.position : 0; }
// Trims the block to the length; the buffer keeps it.
char** GetBuffHandle(buffertemp& b);
// Trims the block and gives it up: the caller owns it.
char** GrabHandle(buffertemp& b);
void KillBuff(buffertemp& b);

// Writers: 0 or the buffer's error.
sWORD AddToBuff(buffertemp& b, const void* bytes, sLONG n);
sWORD AddByteToBuff(buffertemp& b, uint8_t v);
sWORD AddShortToBuff(buffertemp& b, sWORD v);
sWORD AddLongToBuff(buffertemp& b, sLONG v);
sWORD AddLong8ToBuff(buffertemp& b, sLONG8 v);
sWORD AddCStrToBuff(buffertemp& b, const char* text);
// A short string: length byte and bytes.
sWORD AddStrToBuff(buffertemp& b, const uint8_t* pascalText);
// UTF-8, no length, no terminator; always 0 (a failure stays in the buffer's error).
sWORD AddVStringToBuff(buffertemp& b, const vkit::VString& text);
// The Unicode text form: int32 unit count, then the units.
sWORD AddVStringToBuff_unicode(buffertemp& b, const vkit::VInlineString& text);
bool BuffPrepareEnoughRoom(buffertemp& b, sLONG n);

// Readers: 0 or the error; integers come back reversed when swapping.
sWORD GetFromBuf(buffertemp& b, void* dest, sLONG n);
sWORD GetShortFromBuf(buffertemp& b, sWORD& error);
sLONG GetLongFromBuf(buffertemp& b, sWORD& error);
sLONG8 GetLong8FromBuf(buffertemp& b, sWORD& error);
// A short string into a 256-byte destination.
sWORD GetStrFromBuf(buffertemp& b, uint8_t* pascalText);
// n bytes, reversed field by field with byte-swap description number `description`
// when swapping.
sWORD GetStructFromBuf(buffertemp& b, void* dest, sLONG n, sWORD description);
// The Unicode text form into a new inline string.
sWORD GetVStringFromBuff_unicode(buffertemp& b, vkit::VInlineString& text, sWORD& error);

// Holds a buffer for writing; frees the block unless it was grabbed.
class CBufferTemp : public vkit::VObject {
 public:
  explicit CBufferTemp(bool swap, uint8_t blockKind = 1) { InitBufTempForWrite(fBuffer, swap, blockKind); }
  ~CBufferTemp() override { KillBuff(fBuffer); }
  buffertemp& Get() { return fBuffer; }
  char** GrabHandle() { return q7::GrabHandle(fBuffer); }

 private:
  buffertemp fBuffer;
};

// Reads a block the caller owns (never freed here).
class CReadBufferHandle : public vkit::VObject {
 public:
  CReadBufferHandle(char** block, bool swap) { InitBufTempForRead(fBuffer, swap, block); }
  ~CReadBufferHandle() override { fBuffer.handle = nullptr; }
  buffertemp& Get() { return fBuffer; }
  sWORD ReadShort();
  sLONG ReadLong();
  sLONG Read(void* dest, sLONG n);
  void Swap(bool swap) { fBuffer.swap = swap; }

 private:
  buffertemp fBuffer;
};

// An output stream appending to a caller's buffer (not owned).
class BufferTempOutputStream : public vkit::VStream {
 public:
  explicit BufferTempOutputStream(buffertemp* buffer) : fBuffer(buffer) {}

 protected:
  vkit::VError DoGetData(void* buffer, vkit::VSize* ioCount) override;
  vkit::VError DoPutData(const void* buffer, vkit::VSize count) override;
  vkit::VError DoSetPos(sLONG8 pos) override { return vkit::VE_OK; }
  sLONG8 DoGetSize() override { return 9223372036854775807LL; }

 private:
  buffertemp* fBuffer;
};

}  // namespace q7
