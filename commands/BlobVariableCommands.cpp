#include "commands/BlobVariableCommands.h"

#include "commands/BlobArgument.h"
#include "commands/CommandArguments.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/forms/ValueStreams.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/streams/VPtrStream.h"

namespace q7 {

namespace {

constexpr uint32_t kValueMark = 0x424C5652;
constexpr vkit::VError kErrNoStreamForm = vkit::VKIT_ERROR(3);

}  // namespace

void do_VarToBlob(runtimeq7Link* link) {
  BlobBytes blob;
  if (!ReadBlobArgument(link, 2, true, blob)) return SetOKVariable(link, false);
  const bool append = IsStarArgument(link, 3), withOffset = !append && HasArgument(link, 3);
  const int64_t offset = append ? int64_t(blob.size()) : withOffset ? GetLongParam(link, 3) : 0;
  if (offset < 0) return ReportBlobRangeError(link);
  champvar value;
  GetParamCV(link, 1, value);
  vkit::VPtrStream stream;
  stream.OpenWriting();
  stream.PutLong(sLONG(kValueMark));
  vkit::VError err = stream.GetLastError();
  if (err == vkit::VE_OK) err = WriteChampVarToStream(&stream, value, GetLinkContext(link));
  stream.CloseWriting();
  effcv(value);
  if (err != vkit::VE_OK) {
    if (err == kErrNoStreamForm)
      zsyntax(59, link);
    else
      ReportBlobMemoryError(link);
    return SetOKVariable(link, false);
  }
  if (!withOffset && !append) blob.clear();
  if (!PutBlobBytes(blob, offset, stream.GetDataPtr(), stream.GetDataSize())) {
    ReportBlobMemoryError(link);
    return SetOKVariable(link, false);
  }
  if (!WriteBlobArgument(link, 2, blob)) return SetOKVariable(link, false);
  if (withOffset) SetLongParam(link, 3, sLONG(offset + int64_t(stream.GetDataSize())));
  SetOKVariable(link, true);
}

// Errors of the reading stay in a local error context: a damaged value only gives OK = 0.
void do_BlobToVar(runtimeq7Link* link) {
  BlobBytes blob;
  if (!ReadBlobArgument(link, 1, false, blob)) return SetOKVariable(link, false);
  const bool withOffset = HasArgument(link, 3);
  const int64_t offset = withOffset ? GetLongParam(link, 3) : 0;
  if (offset < 0 || offset >= int64_t(blob.size())) return SetOKVariable(link, false);
  champvar value;
  sLONG8 end = 0;
  {
    vkit::StErrorContextInstaller local(false, true);
    vkit::VPtrStream stream(blob.data() + offset, blob.size() - size_t(offset));
    stream.OpenReading();
    const uint32_t mark = uint32_t(stream.GetLong());
    if (stream.GetLastError() != vkit::VE_OK || (mark != kValueMark && mark != vkit::ByteSwap(kValueMark))) {
      stream.CloseReading();
      return SetOKVariable(link, false);
    }
    stream.SetNeedSwap(mark != kValueMark);
    const vkit::VError err = ReadChampVarFromStream(&stream, value, GetLinkContext(link));
    end = stream.GetPos();
    stream.CloseReading();
    if (err != vkit::VE_OK) return SetOKVariable(link, false);
  }
  vkit::VRefPtr<VDataSource> target = vkit::AdoptRef(CreateWritableDataSource(link, 2));
  if (!target) {
    effcv(value);
    return SetOKVariable(link, false);
  }
  const uint8_t kind = value.GetKind();
  if (!ReportDataSourceError(link, target->SetValue(value), kind)) return SetOKVariable(link, false);
  if (withOffset) SetLongParam(link, 3, sLONG(offset + end));
  SetOKVariable(link, true);
}

}  // namespace q7
