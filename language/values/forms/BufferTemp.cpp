#include "language/values/forms/BufferTemp.h"

#include <algorithm>
#include <limits>
#include <string>

#include "language/values/forms/ByteOrder.h"
#include "language/values/runtime/MacHandles.h"
#include "language/values/swap/ByteSwapEngine.h"

namespace q7 {

namespace {

template <class T>
T Reverse(T v) {
  return ReverseBytes(v);
}

template <class T>
sWORD AddScalar(buffertemp& b, T v) {
  if (b.swap) v = Reverse(v);
  return AddToBuff(b, &v, sizeof v);
}

template <class T>
T GetScalar(buffertemp& b, sWORD& error) {
  T v{};
  error = GetFromBuf(b, &v, sizeof v);
  if (error != 0) return T{};
  return b.swap ? Reverse(v) : v;
}

}  // namespace

void InitBufTempForWrite(buffertemp& b, bool swap, uint8_t blockKind) {
  b = buffertemp{};
  b.swap = swap;
  b.blockKind = blockKind;
  b.handle = blockKind ? nouvhandle(kBuffGrain) : nouv2handle(kBuffGrain);
  b.capacity = b.handle ? kBuffGrain : 0;
  b.error = b.handle ? 0 : (erreure ? erreure : kMemFullErr);
}

void InitBufTempForRead(buffertemp& b, bool swap, char** block) { InitBufTempForReadFrom(b, swap, block, 0); }

void InitBufTempForReadFrom(buffertemp& b, bool swap, char** block, sLONG start) {
  b = buffertemp{};
  b.swap = swap;
  b.blockKind = 1;
  b.handle = block;
  b.capacity = b.length = GetHandleSize(block);
  b.position = std::clamp<sLONG>(start, 0, b.length);
}

const char* GetBuffPtr(const buffertemp& b) { return b.handle ? *b.handle : nullptr; }

char** GetBuffHandle(buffertemp& b) {
  if (b.handle && b.capacity != b.length) {
    if (b.blockKind) sethsize(b.handle, b.length);
    else set2hsize(b.handle, b.length);
    if (erreure == 0) b.capacity = b.length;
  }
  return b.handle;
}

char** GrabHandle(buffertemp& b) {
  char** h = GetBuffHandle(b);
  b.handle = nullptr;
  b.capacity = b.length = b.position = 0;
  return h;
}

void KillBuff(buffertemp& b) {
  if (b.handle) effhandle(b.handle);
  b.handle = nullptr;
  b.capacity = b.length = b.position = 0;
}

bool BuffPrepareEnoughRoom(buffertemp& b, sLONG n) {
  if (b.error != 0 || !b.handle || n < 0) return false;
  if (sLONG8(b.length) + n <= b.capacity) return true;
  sLONG8 wanted = (sLONG8(b.capacity) + n + kBuffGrain - 1) / kBuffGrain * kBuffGrain;
  if (wanted > kMaxBlockSize) {
    b.error = kMemFullErr;
    return false;
  }
  if (b.blockKind) sethsize(b.handle, int(wanted));
  else set2hsize(b.handle, int(wanted));
  if (erreure != 0) {
    b.error = erreure;
    return false;
  }
  b.capacity = sLONG(wanted);
  return true;
}

sWORD AddToBuff(buffertemp& b, const void* bytes, sLONG n) {
  if (b.error != 0) return b.error;
  if (n < 1 || !b.handle) return 0;
  if (!BuffPrepareEnoughRoom(b, n)) return b.error;
  std::memcpy(*b.handle + b.length, bytes, size_t(n));
  b.length += n;
  return 0;
}

sWORD AddByteToBuff(buffertemp& b, uint8_t v) { return AddToBuff(b, &v, 1); }
sWORD AddShortToBuff(buffertemp& b, sWORD v) { return AddScalar(b, v); }
sWORD AddLongToBuff(buffertemp& b, sLONG v) { return AddScalar(b, v); }
sWORD AddLong8ToBuff(buffertemp& b, sLONG8 v) { return AddScalar(b, v); }

sWORD AddCStrToBuff(buffertemp& b, const char* text) {
  return text ? AddToBuff(b, text, sLONG(std::strlen(text))) : b.error;
}

sWORD AddStrToBuff(buffertemp& b, const uint8_t* pascalText) { return AddToBuff(b, pascalText, pascalText[0] + 1); }

sWORD AddVStringToBuff(buffertemp& b, const vkit::VString& text) {
  if (sLONG8(text.GetLength()) * 3 > std::numeric_limits<sLONG>::max()) {
    if (b.error == 0) b.error = kMemFullErr;
    return 0;
  }
  if (!BuffPrepareEnoughRoom(b, sLONG(text.GetLength()) * 3)) return 0;
  std::string utf8 = text.ToUTF8();
  AddToBuff(b, utf8.data(), sLONG(utf8.size()));
  return 0;
}

sWORD AddVStringToBuff_unicode(buffertemp& b, const vkit::VInlineString& text) {
  vkit::VString s = text.ToString();
  sLONG n = sLONG(s.GetLength());
  sWORD err = AddLongToBuff(b, n);
  if (err != 0 || n == 0) return err;
  sLONG start = b.length;
  err = AddToBuff(b, s.GetCPointer(), n * 2);
  if (err == 0 && b.swap) ReverseUnits16(*b.handle + start, size_t(n));
  return err;
}

sWORD GetFromBuf(buffertemp& b, void* dest, sLONG n) {
  if (b.error != 0) return b.error;
  if (n < 0 || !b.handle || sLONG8(b.position) + n > b.length) {
    b.error = -1;
    return b.error;
  }
  if (n > 0) std::memcpy(dest, *b.handle + b.position, size_t(n));
  b.position += n;
  return 0;
}

sWORD GetShortFromBuf(buffertemp& b, sWORD& error) { return GetScalar<sWORD>(b, error); }
sLONG GetLongFromBuf(buffertemp& b, sWORD& error) { return GetScalar<sLONG>(b, error); }
sLONG8 GetLong8FromBuf(buffertemp& b, sWORD& error) { return GetScalar<sLONG8>(b, error); }

sWORD GetStrFromBuf(buffertemp& b, uint8_t* pascalText) {
  pascalText[0] = 0;
  uint8_t n = 0;
  if (sWORD err = GetFromBuf(b, &n, 1)) return err;
  if (sWORD err = GetFromBuf(b, pascalText + 1, n)) return err;
  pascalText[0] = n;
  return 0;
}

sWORD GetStructFromBuf(buffertemp& b, void* dest, sLONG n, sWORD description) {
  if (sWORD err = GetFromBuf(b, dest, n)) return err;
  if (b.swap && SwapBytes2(description, dest, 0, nullptr, n) != 0) b.error = -1;
  return b.error;
}

sWORD GetVStringFromBuff_unicode(buffertemp& b, vkit::VInlineString& text, sWORD& error) {
  text.Init();
  sLONG n = GetLongFromBuf(b, error);
  if (error != 0 || n <= 0) return error;
  if (sLONG8(n) * 2 > GetBuffRemaining(b)) {  // a count from outside: never beyond the bytes
    b.error = error = -1;
    return error;
  }
  std::u16string units(size_t(n), u'\0');
  if ((error = GetFromBuf(b, units.data(), n * 2)) != 0) return error;
  if (b.swap) ReverseUnits16(units.data(), size_t(n));
  if (!text.FromUniChars(reinterpret_cast<const vkit::UniChar*>(units.data()), n)) {
    text.Init();
    b.error = error = kMemFullErr;
  }
  return error;
}

sWORD CReadBufferHandle::ReadShort() {
  sWORD err;
  sWORD v = GetShortFromBuf(fBuffer, err);
  return err ? 0 : v;
}

sLONG CReadBufferHandle::ReadLong() {
  sWORD err;
  sLONG v = GetLongFromBuf(fBuffer, err);
  return err ? 0 : v;
}

sLONG CReadBufferHandle::Read(void* dest, sLONG n) { return GetFromBuf(fBuffer, dest, n) == 0 ? n : 0; }

vkit::VError BufferTempOutputStream::DoGetData(void*, vkit::VSize* ioCount) {
  *ioCount = 0;
  return vkit::VE_STREAM_CANNOT_READ;
}

vkit::VError BufferTempOutputStream::DoPutData(const void* data, vkit::VSize count) {
  if (!fBuffer) return vkit::VE_OK;
  if (count > vkit::VSize(std::numeric_limits<sLONG>::max())) return vkit::VKIT_ERROR(216);
  return AddToBuff(*fBuffer, data, sLONG(count)) == 0 ? vkit::VE_OK : vkit::VKIT_ERROR(216);
}

}  // namespace q7
