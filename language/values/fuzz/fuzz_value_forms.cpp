// Feeds arbitrary bytes to the byte-buffer and value-stream readers of values: they must
// refuse or read, never crash, read past the end or allocate without bound. What they
// read must write back, and reading that again must give the same bytes.
// The first byte chooses: bit 0 swapped byte order, bit 1 the value stream (else the
// byte buffer), bit 2 with a language context.
#include <cstdlib>
#include <vector>

#include "language/engine/context/VDBLanguageContext.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/forms/BufferValues.h"
#include "language/values/forms/ValueStreams.h"
#include "language/values/runtime/MacHandles.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/streams/VPtrStream.h"

using namespace q7;

namespace {

VDBLanguageContext* Context() {
  static VDBLanguageRoot* root = new VDBLanguageRoot(true);
  static VDBLanguageContext* context = new VDBLanguageContext(root);
  return context;
}

bool Read(const uint8_t* data, size_t size, bool stream, bool swap, ILanguageContext* context, champvar& cv) {
  if (stream) {
    vkit::VPtrStream in(data, size);
    in.SetNeedSwap(swap);
    in.OpenReading();
    return ReadChampVarFromStream(&in, cv, context) == vkit::VE_OK;
  }
  char** h = nouvhandle(int(size));
  if (!h) return false;
  if (size) std::memcpy(*h, data, size);
  buffertemp b;
  InitBufTempForRead(b, swap, h);
  bool ok = GetChampVarFromBuff(b, cv, context) == 0;
  effhandle(h);
  return ok;
}

bool Write(const champvar& cv, bool stream, bool swap, ILanguageContext* context, std::vector<uint8_t>& out) {
  if (stream) {
    vkit::VPtrStream s;
    s.SetNeedSwap(swap);
    s.OpenWriting();
    bool ok = WriteChampVarToStream(&s, cv, context) == vkit::VE_OK;
    s.CloseWriting();
    out = s.StealData();
    return ok;
  }
  buffertemp b;
  InitBufTempForWrite(b, swap);
  bool ok = AddChampVarToBuff(b, cv, context) == 0;
  out.assign(GetBuffPtr(b), GetBuffPtr(b) + GetBuffLen(b));
  KillBuff(b);
  return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  vkit::StErrorContextInstaller errors(false, true);
  bool swap = data[0] & 1, stream = data[0] & 2;
  ILanguageContext* context = (data[0] & 4) ? Context() : nullptr;
  champvar cv;
  if (!Read(data + 1, size - 1, stream, swap, context, cv)) return 0;
  std::vector<uint8_t> first, second;
  if (Write(cv, stream, swap, context, first)) {
    champvar again;
    if (!Read(first.data(), first.size(), stream, swap, context, again)) std::abort();  // what we wrote must read
    if (!Write(again, stream, swap, context, second) || first != second) std::abort();
    effcv(again);
  }
  effcv(cv);
  return 0;
}
