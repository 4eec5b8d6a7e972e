#include "commands/BlobCompressionCommands.h"

#include <algorithm>

#include "commands/BlobArgument.h"
#include "commands/compression/CompressedBlob.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/values/runtime/MacHandles.h"
#include "platform/bedrock/errors/VErrorBase.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/streams/VPtrStream.h"
#include "platform/components/CZipComponent.h"
#include "platform/components/VComponentManager.h"

namespace q7 {

namespace {

constexpr sWORD kErrDamagedCompressedBlob = -10600;
constexpr sLONG kRuntimeErrorList = 91;
constexpr sLONG kMessageDamagedCompressedBlob = 116;
constexpr sLONG kZipErrorBadMode = 106;

vkit::VRefPtr<vkit::CZipComponent> _RetainZip() {
  vkit::CComponent* component = vkit::VComponentManager::RetainComponent(vkit::kZipComponentType);
  if (component && component->GetComponentType() != vkit::kZipComponentType) {
    component->Release();
    component = nullptr;
  }
  return vkit::AdoptRef(static_cast<vkit::CZipComponent*>(component));
}

void _ReportDamaged(runtimeq7Link* link) {
  ThrowErrorQ7(GetLinkContext(link), kErrDamagedCompressedBlob, kRuntimeErrorList, kMessageDamagedCompressedBlob,
               nullptr);
}

}  // namespace

void do_CompressBlob(runtimeq7Link* link) {
  BlobBytes blob;
  if (!ReadBlobArgument(link, 1, false, blob)) return SetOKVariable(link, false);
  if (IsBlobCompressed(blob)) return SetOKVariable(link, false);
  sLONG mode = kBlobLZSS;
  GetLongOptParam(link, 2, mode);
  if (mode < 0) {
    if (vkit::VRefPtr<vkit::CZipComponent> zip = _RetainZip()) {
      if (mode != kBlobGzipBest && mode != kBlobGzipFast) {
        ThrowErrorAndRelease(GetLinkContext(link),
                             new vkit::VErrorBase(vkit::MAKE_VERROR(vkit::kZipComponentType, kZipErrorBadMode)), true);
        return SetOKVariable(link, false);
      }
      vkit::VPtrStream stream;
      stream.GetBuffer().reserve(blob.size() / 2);
      stream.OpenWriting();
      const vkit::VError err = zip->CompressMemory(blob.data(), blob.size(),
                                                   mode == kBlobGzipBest ? vkit::kZipOptionBest : vkit::kZipOptionFast,
                                                   &stream);
      stream.CloseWriting();
      // A failure of the component leaves the BLOB as it was and says so.
      if (err != vkit::VE_OK) return SetOKVariable(link, false);
      return SetOKVariable(link, SetBlobParam(link, 1, stream.GetDataPtr(), sLONG(stream.GetDataSize())));
    }
    mode = kBlobLZSS;  // without the component, the container
  }
  if (mode != kBlobLZSS && mode != kBlobLZ3A) mode = kBlobLZSS;
  const int64_t result = CompressToContainer(mode, blob);
  if (result == kContainerNoMemory) {
    ReportBlobMemoryError(link);
    return SetOKVariable(link, false);
  }
  if (result > 0 && !WriteBlobArgument(link, 1, blob)) return SetOKVariable(link, false);
  SetOKVariable(link, true);  // also for a BLOB too short to compress
}

void do_ExpandBlob(runtimeq7Link* link) {
  BlobBytes blob;
  if (!ReadBlobArgument(link, 1, false, blob)) return SetOKVariable(link, false);
  const int64_t result = ExpandContainer(blob);
  if (result >= 0) return SetOKVariable(link, WriteBlobArgument(link, 1, blob));
  if (result == kContainerNoMemory) return SetOKVariable(link, false);
  if (result != kContainerNotOne) {
    _ReportDamaged(link);
    return SetOKVariable(link, false);
  }
  vkit::VRefPtr<vkit::CZipComponent> zip;
  if (IsGzipMember(blob)) zip = _RetainZip();
  if (!zip) {
    _ReportDamaged(link);
    return SetOKVariable(link, false);
  }
  // The size the trailer gives (modulo 4 GB), within what deflate can reach (about 1032:1).
  const int64_t expected = std::min<int64_t>(DescribeBlob(blob).fExpandedSize, int64_t(blob.size()) * 1032);
  if (expected > 0 && expected <= kMaxBlobSize) {
    // Straight into the BLOB's new block when the trailer tells the truth.
    if (char** block = nouvhandle(int(expected))) {
      vkit::VSize produced = 0;
      vkit::VError err;
      {
        vkit::StErrorContextInstaller local(false, true);  // a member that does not expand only gives OK = 0
        err = zip->ExpandMemoryInto(blob.data(), blob.size(), *block, vkit::VSize(expected), &produced);
      }
      if (err == vkit::VE_OK && produced == vkit::VSize(expected)) return SetOKVariable(link, SetBlobParam(link, 1, block));
      effhandle(&block);
      if (err == vkit::VE_ZIP_BAD_DATA) return SetOKVariable(link, false);
    }
  }
  vkit::VPtrStream stream;
  stream.GetBuffer().reserve(size_t(std::max<int64_t>(expected, 0)));
  stream.OpenWriting();
  vkit::VError err;
  {
    vkit::StErrorContextInstaller local(false, true);
    err = zip->ExpandMemory(blob.data(), blob.size(), &stream, vkit::VSize(kMaxBlobSize));
  }
  stream.CloseWriting();
  if (err != vkit::VE_OK) return SetOKVariable(link, false);
  SetOKVariable(link, SetBlobParam(link, 1, stream.GetDataPtr(), sLONG(stream.GetDataSize())));
}

void do_GetBlobInfo(runtimeq7Link* link) {
  BlobBytes blob;
  BlobCompressionInfo info;
  if (ReadBlobArgument(link, 1, false, blob)) info = DescribeBlob(blob);
  SetLongParam(link, 2, info.fKind);
  if (HasArgument(link, 3)) SetLongParam(link, 3, sLONG(info.fExpandedSize));
  if (HasArgument(link, 4)) SetLongParam(link, 4, sLONG(info.fCurrentSize));
}

}  // namespace q7
