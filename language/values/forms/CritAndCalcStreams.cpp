#include "language/values/forms/CritAndCalcStreams.h"

#include "data/TableProxies.h"
#include "data/VDBQ7TableProxy.h"
#include "language/values/runtime/MacHandles.h"
#include "language/values/swap/ByteSwapEngine.h"

namespace q7 {

namespace {

constexpr sWORD kFormulaHeaderDescription = 31;
constexpr sLONG kFormulaHeaderSize = 16;

// The formula's header by its description, its tokens by the token walk.
void SwapFormula(char** formula, sLONG size, bool toNative) {
  uint8_t* p = reinterpret_cast<uint8_t*>(*formula);
  const sLONG header = std::min(size, kFormulaHeaderSize);
  if (toNative) SwapBytes2(kFormulaHeaderDescription, p, 0, nullptr, header);
  else SwapBytesEnvoi2(kFormulaHeaderDescription, p, 0, nullptr, header);
  if (size > kFormulaHeaderSize) SwapLine(toNative, size - kFormulaHeaderSize, p + kFormulaHeaderSize);
}

}  // namespace

vkit::VError wWriteCritToStream(vkit::VStream& stream, const VDBQ7TableProxy* table, sWORD field) {
  if (!table) return stream.PutWord(0);
  // A subtable field is written from its main table, with the subtable fields leading to it.
  sWORD path[kMaxCritPath];
  sLONG length = 0;
  const VDBQ7TableProxy* main = table;
  while (main->GetMaster() && length < kMaxCritPath) main = GetMasterCritHandle(main, &path[length++]);
  stream.PutWord(main->GetTableNo());
  stream.PutWord(field);
  stream.PutWord(sWORD(length));
  for (sLONG i = length - 1; i >= 0; --i) stream.PutWord(path[i]);
  return stream.GetLastError();
}

vkit::VError wReadCritFromStream(vkit::VStream& stream, sLONG, VDBQ7TableProxy** table, sWORD* field) {
  *table = nullptr;
  *field = 0;
  sWORD tableNo = stream.GetWord();
  if (stream.GetLastError() != vkit::VE_OK || tableNo == 0) return stream.GetLastError();
  sWORD fieldNo = stream.GetWord();
  const uint16_t length = uint16_t(stream.GetWord());
  if (stream.GetLastError() != vkit::VE_OK) return stream.GetLastError();
  if (length > kMaxCritPath) return vkit::VE_UNKNOWN_ERROR;
  sWORD path[kMaxCritPath];
  for (uint16_t i = 0; i < length; ++i) path[i] = stream.GetWord();
  if (stream.GetLastError() != vkit::VE_OK) return stream.GetLastError();
  VDBQ7TableProxy* t = GetCritHandle(tableNo);
  for (uint16_t i = 0; i < length && t; ++i) {
    VDBQ7TableProxy* sub = t->GetSubTable(path[i]);
    t = sub;
  }
  if (t) {
    *table = t;
    *field = fieldNo;
  }
  return vkit::VE_OK;
}

vkit::VError wWriteCalcToStream(vkit::VStream& stream, char** formula) {
  const sLONG size = formula ? GetHandleSize(formula) : 0;
  stream.PutLong(size);
  if (size < 1) return stream.GetLastError();
  if (stream.NeedSwap()) {
    SwapFormula(formula, size, false);
    stream.PutData(*formula, vkit::VSize(size));
    SwapFormula(formula, size, true);
  } else {
    stream.PutData(*formula, vkit::VSize(size));
  }
  return stream.GetLastError();
}

vkit::VError wReadCalcFromStream(vkit::VStream& stream, sLONG, char*** formula) {
  *formula = nullptr;
  const sLONG size = stream.GetLong();
  if (stream.GetLastError() != vkit::VE_OK) return stream.GetLastError();
  // The length comes from outside: never more than the stream still holds.
  const sLONG8 left = stream.GetSize() - stream.GetPos();
  if (size > left) {
    stream.SetError(vkit::VE_STREAM_EOF);
    return vkit::VE_STREAM_EOF;
  }
  char** block = nouvhandle(std::max<sLONG>(size, 0));
  if (!block) return vkit::VKIT_ERROR(100);
  if (size < 1) {
    *formula = block;
    return vkit::VE_OK;
  }
  vkit::VSize count = vkit::VSize(size);
  stream.GetData(*block, &count);
  if (stream.GetLastError() == vkit::VE_OK && count != vkit::VSize(size)) stream.SetError(vkit::VE_STREAM_EOF);
  if (stream.GetLastError() != vkit::VE_OK) {
    effhandle(block);
    return stream.GetLastError();
  }
  if (stream.NeedSwap()) SwapFormula(block, size, true);
  *formula = block;
  return vkit::VE_OK;
}

}  // namespace q7
