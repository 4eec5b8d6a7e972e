// Feeds arbitrary bytes to the byte-buffer and value-stream readers of values: they must
// refuse or read, never crash, read past the end or allocate without bound. What they
// read must write back, and reading that again must give the same bytes.
// The first byte chooses: bit 0 swapped byte order, bit 1 the value stream (else the
// byte buffer), bit 2 with a language context; bit 3 instead converts a structure
// resource (type chosen by the second byte) and reads a field reference and a formula;
// bit 4 instead reads the stream forms of a parameter list (whole list, result, pointer
// values), and a whole list read must write back and read again to the same bytes.
#include <cstdlib>
#include <memory>
#include <vector>

#include "language/engine/context/VDBLanguageContext.h"
#include "language/values/calls/VLanguageParameterList.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/forms/BufferValues.h"
#include "language/values/forms/ValueStreams.h"
#include "language/values/forms/CritAndCalcStreams.h"
#include "language/values/runtime/MacHandles.h"
#include "language/values/swap/ByteSwapEngine.h"
#include "language/values/swap/ResourceSwap.h"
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

// Resource conversion in both directions and the field reference and formula readers.
void Resources(const uint8_t* data, size_t size, bool swap) {
  static const bool sLoaded = InitTokens(vkit::VString(Q7_RESOURCES_DIR "/ByteSwap.TXT")) == 0;
  (void)sLoaded;
  if (size < 1) return;
  static const uint32_t kExtra[] = {FourCC("FOQ7"), FourCC("Q7HE"), FourCC("PIC#"), FourCC("SYNT"), FourCC("NAM#"),
                                    FourCC("FON#"), FourCC("clut"), FourCC("TPQ7"), FourCC("QTxx"), FourCC("#GRP"),
                                    FourCC("WLQ7"), FourCC("PRQ7"), FourCC("LiHe"), FourCC("fxyz")};
  auto types = GetAppResourceTypeList();
  const size_t pick = data[0];
  const uint32_t type = pick < std::size(kExtra) ? kExtra[pick] : types[pick % types.size()];
  std::vector<uint8_t> bytes(data + 1, data + size);
  SwapResource(!swap, type, sLONG(bytes.size()), bytes.data());
  SwapResource_60(swap, type, sLONG(bytes.size()), bytes.data());
  StructByteSwap(swap, type, sLONG(bytes.size()), bytes.data());
  vkit::VPtrStream in(data + 1, size - 1);
  in.SetNeedSwap(swap);
  in.OpenReading();
  VDBQ7TableProxy* table = nullptr;
  sWORD field = 0;
  wReadCritFromStream(in, 0, &table, &field);
  char** formula = nullptr;
  if (wReadCalcFromStream(in, 0, &formula) == vkit::VE_OK) effhandle(formula);
}

void ParameterLists(const uint8_t* data, size_t size, bool swap, ILanguageContext* context) {
  auto stream = [&](const uint8_t* bytes, size_t n) {
    auto s = std::make_unique<vkit::VPtrStream>(bytes, n);
    s->SetNeedSwap(swap);
    s->OpenReading();
    return s;
  };
  VLanguageParameterList result(3, kCV_Long);
  result.ReadResultFromStream(*stream(data, size));
  result.ReadPointerValuesFromStream(*stream(data, size), context);
  VLanguageParameterList list(0, kCV_Undefined);
  if (list.ReadFromStream(*stream(data, size)) != vkit::VE_OK) return;
  std::vector<uint8_t> first, second;
  auto write = [&](const VLanguageParameterList& l, std::vector<uint8_t>& out) {
    vkit::VPtrStream s;
    s.SetNeedSwap(swap);
    s.OpenWriting();
    bool ok = l.WriteToStream(s, nullptr) == vkit::VE_OK;
    s.CloseWriting();
    out = s.StealData();
    return ok;
  };
  if (!write(list, first)) return;
  VLanguageParameterList again(0, kCV_Undefined);
  if (again.ReadFromStream(*stream(first.data(), first.size())) != vkit::VE_OK) std::abort();
  if (!write(again, second) || first != second) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  vkit::StErrorContextInstaller errors(false, true);
  bool swap = data[0] & 1, stream = data[0] & 2;
  if (data[0] & 8) {
    Resources(data + 1, size - 1, swap);
    return 0;
  }
  ILanguageContext* context = (data[0] & 4) ? Context() : nullptr;
  if (data[0] & 16) {
    ParameterLists(data + 1, size - 1, swap, context);
    return 0;
  }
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
