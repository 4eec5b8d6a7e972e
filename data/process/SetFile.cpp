#include "data/process/SetFile.h"

#include <vector>

#include "data/language/VNamedSet.h"
#include "platform/bedrock/streams/VStream.h"
#include "platform/dbq7/CDBQ7Set.h"

namespace q7 {

using namespace vkit;

namespace {
constexpr sLONG kSwappedMagic = 0x37303751;
}  // namespace

sWORD WriteSetFile(VStream* stream, const VNamedSet& set) {
  const bool swap = stream->NeedSwap();
  stream->SetLittleEndian(false);
  stream->PutLong(set.GetCurrentRecord());
  stream->PutLong(0);
  stream->SetNeedSwap(false);  // the rest in this machine's order
  stream->PutLong(kSetFileMagic);
  stream->PutWord(kSetFileVersion);
  stream->PutWord(0);
  set.WriteToStream(stream);
  const VError err = stream->GetLastError();
  stream->SetNeedSwap(swap);
  return err == VE_OK ? 0 : kErrSetFile_Format;
}

sWORD ReadSetFile(VStream* stream, CDBQ7Set* into, sLONG& outCurrentRecord) {
  if (!into) return kErrSetFile_Memory;
  stream->SetLittleEndian(false);
  const sLONG current = stream->GetLong();
  const sLONG bitCount = stream->GetLong();
  if (stream->GetLastError() != VE_OK) return kErrSetFile_Format;
  if (bitCount < 0) return kErrSetFile_Memory;
  const sLONG8 left = stream->GetBytesLeft();
  if (bitCount > 0) {
    // The older form: the bits follow the header.
    const sLONG8 size = sLONG8(bitCount) / 8 + 2;
    if (size > left) return kErrSetFile_Format;
    std::vector<uint8_t> bits;
    try {
      bits.resize(size_t(size));
    } catch (const std::bad_alloc&) {
      return kErrSetFile_Memory;
    }
    if (stream->GetBytes(bits.data(), VSize(size)) != VE_OK) return kErrSetFile_Format;
    if (into->LoadBits(bits.data(), bitCount) != VE_OK) return kErrSetFile_Format;
    outCurrentRecord = current;
    return 0;
  }
  if (left == 2) {  // an older empty set
    into->ClearAll();
    outCurrentRecord = current;
    return 0;
  }
  stream->SetNeedSwap(false);
  const sLONG magic = stream->GetLong();
  if (stream->GetLastError() != VE_OK) return kErrSetFile_Format;
  if (magic == kSwappedMagic)
    stream->SetNeedSwap(true);
  else if (magic != kSetFileMagic)
    return kErrSetFile_Format;
  const sWORD version = stream->GetWord();
  stream->GetWord();  // reserved
  if (stream->GetLastError() != VE_OK) return kErrSetFile_Format;
  if (version != kSetFileVersion) return kErrSetFile_Version;
  if (into->ReadContentFromStream(stream) != VE_OK) return kErrSetFile_Format;
  outCurrentRecord = current;
  return 0;
}

}  // namespace q7
