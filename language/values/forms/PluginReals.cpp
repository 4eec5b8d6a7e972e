#include "language/values/forms/PluginReals.h"

#include <cstring>

#include "language/values/forms/Extended80.h"
#include "language/values/runtime/MacHandles.h"

namespace q7 {

namespace {

constexpr int kMemoryError = -108;

template <int From, int To, class F>
int ConvertElements(char**& block, F convert) {
  if (!block) return 0;
  sLONG count = GetHandleSize(block) / From;
  char** converted = nouvhandle(int(count * To), 0);
  if (!converted) return kMemoryError;
  for (sLONG i = 0; i < count; ++i)
    convert(reinterpret_cast<const uint8_t*>(*block) + size_t(i) * From,
            reinterpret_cast<uint8_t*>(*converted) + size_t(i) * To);
  block = converted;
  return 0;
}

int ConvertRows(char**& rowsBlock, int (*convert)(char**&)) {
  if (!rowsBlock || GetHandleSize(rowsBlock) < kArrayRecordSize) return 0;
  champvar row;
  LoadRow(*rowsBlock, row);
  if (row.fKind != kCV_ArrayReal) return 0;
  sLONG size = GetHandleSize(rowsBlock);
  sLONG rows = size / kArrayRecordSize;
  char** converted = nouvhandle(int(size), 0);
  if (!converted) return kMemoryError;
  for (sLONG r = 0; r < rows; ++r) {
    char* record = *converted + size_t(r) * kArrayRecordSize;
    std::memcpy(record, *rowsBlock + size_t(r) * kArrayRecordSize, kArrayRecordSize);
    LoadRow(record, row);
    char** storage = row.GetBlock();
    if (int err = convert(storage); err != 0) {
      for (sLONG done = 0; done < r; ++done) {
        LoadRow(*converted + size_t(done) * kArrayRecordSize, row);
        effhandle(row.GetBlock());
      }
      effhandle(converted);
      return err;
    }
    row.SetBlock(storage);
    StoreRow(record, row);
  }
  rowsBlock = converted;
  return 0;
}

}  // namespace

int ConvertArray8To10(char**& block) {
  return ConvertElements<8, kExtended80Size>(
      block, [](const uint8_t* in, uint8_t* out) { Convert8To10(LoadPacked<Real>(in), out); });
}

int ConvertArray10To8(char**& block) {
  return ConvertElements<kExtended80Size, 8>(
      block, [](const uint8_t* in, uint8_t* out) { StorePacked(out, Convert10To8(in)); });
}

int ConvertArray2D8To10(char**& rowsBlock) { return ConvertRows(rowsBlock, &ConvertArray8To10); }
int ConvertArray2D10To8(char**& rowsBlock) { return ConvertRows(rowsBlock, &ConvertArray10To8); }

}  // namespace q7
