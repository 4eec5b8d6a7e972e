#include "commands/BlobArgument.h"

#include "commands/CommandArguments.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/errors/LanguageErrors.h"

namespace q7 {

namespace {
constexpr sLONG kRuntimeErrorList = 91;
constexpr sLONG kMessageBlobMemory = 105;
}  // namespace

bool ReadBlobArgument(runtimeq7Link* link, sLONG n, bool forWriting, BlobBytes& out) {
  out.clear();
  const uint8_t kind = GetParamKind(link, n);
  if (kind == kCV_Blob) {
    try {
      return GetBlobParam(link, n, out);
    } catch (const std::bad_alloc&) {
      ReportBlobMemoryError(link);
      return false;
    }
  }
  if (forWriting && kind == kCV_Undefined) return true;
  ReportDataSourceError(link, kDS_WrongKind, kCV_Blob);
  return false;
}

bool WriteBlobArgument(runtimeq7Link* link, sLONG n, const BlobBytes& bytes) {
  return SetBlobParam(link, n, bytes.data(), sLONG(bytes.size()));
}

bool PutBlobBytes(BlobBytes& blob, int64_t offset, const void* bytes, size_t count) {
  if (offset < 0 || offset + int64_t(count) > kMaxBlobSize) return false;
  const size_t end = size_t(offset) + count;
  try {
    if (blob.size() < end) blob.resize(end, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (count > 0) std::memcpy(blob.data() + offset, bytes, count);
  return true;
}

bool WriteBytesToBlobArgument(runtimeq7Link* link, const void* bytes, size_t count) {
  BlobBytes blob;
  if (!ReadBlobArgument(link, 2, true, blob)) return false;
  int64_t offset = 0;
  if (IsStarArgument(link, 3) || IsStarArgument(link, 4)) {
    offset = int64_t(blob.size());
  } else if (!HasArgument(link, 4)) {
    blob.clear();
  } else {
    offset = GetLongParam(link, 4);
    if (offset < 0) {
      ReportBlobRangeError(link);
      return false;
    }
    SetLongParam(link, 4, sLONG(std::min<int64_t>(offset + int64_t(count), kMaxBlobSize)));
  }
  if (!PutBlobBytes(blob, offset, bytes, count)) {
    ReportBlobMemoryError(link);
    return false;
  }
  return WriteBlobArgument(link, 2, blob);
}

bool ReadBytesFromBlobArgument(runtimeq7Link* link, void* buffer, size_t count) {
  BlobBytes blob;
  if (!ReadBlobArgument(link, 1, false, blob)) {
    SetOKVariable(link, false);
    return false;
  }
  const bool withOffset = HasArgument(link, 3);
  const int64_t offset = withOffset ? GetLongParam(link, 3) : 0;
  if (offset < 0 || offset + int64_t(count) > int64_t(blob.size())) {
    ReportBlobRangeError(link);
    return false;
  }
  std::memcpy(buffer, blob.data() + offset, count);
  if (withOffset) SetLongParam(link, 3, sLONG(offset + int64_t(count)));
  SetOKVariable(link, true);
  return true;
}

void ReportBlobMemoryError(runtimeq7Link* link) {
  ThrowErrorQ7(GetLinkContext(link), kErrArgumentsNotEnoughMemory, kRuntimeErrorList, kMessageBlobMemory, nullptr);
}

void ReportBlobRangeError(runtimeq7Link* link) {
  zsyntax(53, link);
  SetOKVariable(link, false);
}

}  // namespace q7
