#include "language/code/tokens/PackedCodeSwap.h"

#include <cstring>

#include "language/code/tokens/TokenFormula.h"

namespace q7 {

namespace {

class Swapper {
 public:
  Swapper(uint8_t* data, bool fromMachine) : fData(data), fFromMachine(fromMachine) {}

  // Swaps a 16-bit field and answers its value in machine order.
  int16_t Word(size_t offset) {
    uint16_t raw;
    std::memcpy(&raw, fData + offset, 2);
    const uint16_t swapped = __builtin_bswap16(raw);
    std::memcpy(fData + offset, &swapped, 2);
    return int16_t(fFromMachine ? raw : swapped);
  }
  void Long(size_t offset) {
    uint32_t v;
    std::memcpy(&v, fData + offset, 4);
    v = __builtin_bswap32(v);
    std::memcpy(fData + offset, &v, 4);
  }
  void Long8(size_t offset) {
    uint64_t v;
    std::memcpy(&v, fData + offset, 8);
    v = __builtin_bswap64(v);
    std::memcpy(fData + offset, &v, 8);
  }

  // Swaps the multi-byte fields of the token at offset; its size, or 0 when it cannot
  // be read within available bytes.
  int Token(size_t offset, int available) {
    uint8_t* t = fData + offset;
    if (available < 2) return 0;
    if (t[0] == xcritere) {
      if (available < 8) return 0;
      Word(offset + 2);
      Word(offset + 4);
      const int depth = Word(offset + 6);
      if (depth < 0 || depth > 127 || 8 + 2 * depth > available) return 0;
      for (int i = 0; i < depth; ++i) Word(offset + 8 + 2 * size_t(i));
      return 8 + 2 * depth;
    }
    const int size = GetStoredTokenSize(t, available);
    if (size == 0) return 0;
    switch (t[0]) {
      case fonction:
      case parametre: Word(offset + 2); break;
      case externq7:
      case xconstant:
        if (t[2] == 5 && t[3] == 2) {
          Word(offset + 4);
          Word(offset + 6);
        }
        break;
      case constante:
        switch (t[2]) {
          case kCV_Real:
            for (int i = 0; i < 5; ++i) Word(offset + 4 + 2 * size_t(i));
            break;
          case kCV_Date:
            for (int i = 0; i < 3; ++i) Word(offset + 4 + 2 * size_t(i));
            break;
          case kCV_Long:
          case kCV_Time: Long(offset + 4); break;
          case kCV_Long8: Long8(offset + 4); break;
          default: break;
        }
        break;
      default: break;
    }
    return size;
  }

 private:
  uint8_t* fData;
  bool fFromMachine;
};

}  // namespace

bool SwapProcQ7(int direction, size_t size, void* data) {
  if (size < 10 || size > size_t(INT32_MAX)) return false;
  Swapper swapper(static_cast<uint8_t*>(data), direction == kSwapFromMachineOrder);
  for (size_t offset = 0; offset < 8; offset += 2) swapper.Word(offset);
  int count = swapper.Word(8);
  if (count < 0) count = -count;
  size_t offset = 10;
  for (int line = 0; line < count; ++line) {
    if (offset + 2 > size) return false;
    const int recordSize = swapper.Word(offset);
    const size_t record = offset + 2;
    if (recordSize < kFormulaHeaderSize || record + size_t(recordSize) > size) return false;
    swapper.Word(record);
    const int length = swapper.Word(record + kFormulaLengthOffset);
    swapper.Long(record + 4);
    for (size_t field = kFormulaMagicOffset; field < kFormulaHeaderSize; field += 2) swapper.Word(record + field);
    if (length < 0 || length > recordSize - kFormulaHeaderSize) return false;
    const size_t tokens = record + kFormulaHeaderSize;
    for (int position = 0; position < length;) {
      const int tokenSize = swapper.Token(tokens + size_t(position), length - position);
      if (tokenSize == 0) return false;
      position += tokenSize;
    }
    offset = record + size_t(recordSize);
  }
  return true;
}

}  // namespace q7
