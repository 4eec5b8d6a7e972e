#include "language/values/runtime/MacHandles.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace q7 {


namespace {

// The master pointer comes first, so that a handle is the address of the block record.
struct MacBlock {
  char* fData;
  int32_t fSize;
};

MacBlock* _Block(char** h) { return reinterpret_cast<MacBlock*>(h); }

int16_t _CheckSize(int size) {
  if (size < 0) return kParamErr;
  if (size > kMaxBlockSize) return kMemFullErr;
  return 0;
}

char** _New(int size, const unsigned char* fill) {
  if ((erreure = _CheckSize(size)) != 0) return nullptr;
  auto* block = new (std::nothrow) MacBlock{nullptr, 0};
  // malloc(0) may answer null: keep one byte so that an empty block has storage too.
  if (block) block->fData = static_cast<char*>(std::malloc(size > 0 ? size_t(size) : 1));
  if (!block || !block->fData) {
    delete block;
    erreure = kMemFullErr;
    return nullptr;
  }
  block->fSize = size;
  if (fill && size > 0) std::memset(block->fData, *fill, size_t(size));
  return &block->fData;
}

int _Resize(char** h, int size, const unsigned char* fill) {
  if (!h) return erreure = kNilHandleErr;
  if ((erreure = _CheckSize(size)) != 0) return erreure;
  MacBlock* block = _Block(h);
  int32_t old = block->fSize;
  if (size == old) return erreure = 0;
  char* data = static_cast<char*>(std::realloc(block->fData, size > 0 ? size_t(size) : 1));
  if (!data) return erreure = kMemFullErr;
  block->fData = data;
  block->fSize = size;
  if (fill && size > old) std::memset(data + old, *fill, size_t(size - old));
  return erreure = 0;
}

}  // namespace

char** nouvhandle(int size) { return _New(size, nullptr); }
char** nouvhandle(int size, unsigned char fill) { return _New(size, &fill); }
char** nouv2handle(int size) { return _New(size, nullptr); }
char** nouv2handle(int size, unsigned char fill) { return _New(size, &fill); }

int sethsize(char** h, int size) { return _Resize(h, size, nullptr); }
int sethsize(char** h, int size, unsigned char fill) { return _Resize(h, size, &fill); }
void set2hsize(char** h, int size) { _Resize(h, size, nullptr); }
void set2hsize(char** h, int size, unsigned char fill) { _Resize(h, size, &fill); }

int32_t GetHandleSize(char** h) { return h ? _Block(h)->fSize : 0; }

int effhandle(char** h) {
  if (h) {
    MacBlock* block = _Block(h);
    std::free(block->fData);
    delete block;
  }
  return erreure = 0;
}

int effhandle(char*** h) {
  char** held = *h;
  *h = nullptr;
  return effhandle(held);
}

int handletohandle(char** source, char*** copy) {
  *copy = nullptr;
  if (!source) return erreure = 0;
  int32_t size = GetHandleSize(source);
  char** dup = _New(size, nullptr);
  if (!dup) return erreure;
  if (size > 0) std::memcpy(*dup, *source, size_t(size));
  *copy = dup;
  return 0;
}

bool handle3handle(char** source, char*** copy) {
  *copy = nullptr;
  if (!source) return true;
  int32_t size = GetHandleSize(source);
  char** dup = nouv2handle(size);
  if (!dup) return false;
  if (size > 0) std::memcpy(*dup, *source, size_t(size));
  *copy = dup;
  return true;
}

}  // namespace q7
