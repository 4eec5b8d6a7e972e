#include "commands/BlobCommands.h"

#include <cstring>
#include <new>

#include "commands/BlobArgument.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/values/forms/Extended80.h"

namespace q7 {

namespace {

// Byte order 1 is big-endian; every other value little-endian.
constexpr sLONG kBigEndianOrder = 1;
// Real formats: 2 big-endian double, 1 the 10-byte extended real, others little-endian double.
constexpr sLONG kRealBigEndian = 2;
constexpr sLONG kRealExtended = 1;

void _PutOrdered(uint64_t value, int count, bool bigEndian, uint8_t* out) {
  for (int i = 0; i < count; ++i) {
    const int shift = 8 * (bigEndian ? count - 1 - i : i);
    out[i] = uint8_t(value >> shift);
  }
}

uint64_t _GetOrdered(const uint8_t* in, int count, bool bigEndian) {
  uint64_t value = 0;
  for (int i = 0; i < count; ++i) value |= uint64_t(in[i]) << (8 * (bigEndian ? count - 1 - i : i));
  return value;
}

void _IntegerToBlob(runtimeq7Link* link, int count) {
  const uint32_t value = uint32_t(GetLongParam(link, 1));
  uint8_t bytes[4];
  _PutOrdered(value, count, GetLongParam(link, 3) == kBigEndianOrder, bytes);
  SetOKVariable(link, WriteBytesToBlobArgument(link, bytes, size_t(count)));
}

// The unsigned value of count bytes, 0 when they cannot be read.
uint32_t _BlobToInteger(runtimeq7Link* link, int count) {
  uint8_t bytes[4] = {};
  if (!ReadBytesFromBlobArgument(link, bytes, size_t(count))) return 0;
  return uint32_t(_GetOrdered(bytes, count, GetLongParam(link, 2) == kBigEndianOrder));
}

// Offset and length arguments that must not be negative; false after syntax error 53.
bool _NonNegative(runtimeq7Link* link, sLONG a, sLONG b) {
  if (a >= 0 && b >= 0) return true;
  ReportBlobRangeError(link);
  return false;
}

}  // namespace

void do_blobsize(runtimeq7Link* link) {
  BlobBytes blob;
  ReadBlobArgument(link, 1, false, blob);
  returnLong(link, sLONG(blob.size()));
}

// A negative size is refused as a failed allocation; added bytes take the fill byte.
void do_setblobsize(runtimeq7Link* link) {
  BlobBytes blob;
  if (!ReadBlobArgument(link, 1, true, blob)) return SetOKVariable(link, false);
  const sLONG size = GetLongParam(link, 2);
  sLONG fill = 0;
  GetLongOptParam(link, 3, fill);
  if (size < 0) {
    ReportBlobMemoryError(link);
    return SetOKVariable(link, false);
  }
  try {
    blob.resize(size_t(size), uint8_t(fill));
  } catch (const std::bad_alloc&) {
    ReportBlobMemoryError(link);
    return SetOKVariable(link, false);
  }
  SetOKVariable(link, WriteBlobArgument(link, 1, blob));
}

void do_IntToBlob(runtimeq7Link* link) { _IntegerToBlob(link, 2); }
void do_LongToBlob(runtimeq7Link* link) { _IntegerToBlob(link, 4); }
void do_BlobToInt(runtimeq7Link* link) { returnLong(link, sLONG(int16_t(_BlobToInteger(link, 2)))); }
void do_BlobToLong(runtimeq7Link* link) { returnLong(link, sLONG(_BlobToInteger(link, 4))); }

void do_RealToBlob(runtimeq7Link* link) {
  const Real value = GetRealParam(link, 1);
  const sLONG format = GetLongParam(link, 3);
  uint8_t bytes[kExtended80Size];
  size_t count = 8;
  if (format == kRealExtended) {
    Convert8To10(value, bytes);
    count = kExtended80Size;
  } else {
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    _PutOrdered(bits, 8, format == kRealBigEndian, bytes);
  }
  SetOKVariable(link, WriteBytesToBlobArgument(link, bytes, count));
}

void do_BlobToReal(runtimeq7Link* link) {
  const sLONG format = GetLongParam(link, 2);
  uint8_t bytes[kExtended80Size] = {};
  Real value = 0;
  if (format == kRealExtended) {
    if (ReadBytesFromBlobArgument(link, bytes, kExtended80Size)) value = Convert10To8(bytes);
  } else if (ReadBytesFromBlobArgument(link, bytes, 8)) {
    const uint64_t bits = _GetOrdered(bytes, 8, format == kRealBigEndian);
    std::memcpy(&value, &bits, 8);
  }
  returnReal(link, value);
}

// Copy: the source must hold a BLOB and the run lie inside it; the destination grows.
void do_CopyBlob(runtimeq7Link* link) {
  BlobBytes source, destination;
  if (!ReadBlobArgument(link, 1, false, source) || !ReadBlobArgument(link, 2, true, destination))
    return SetOKVariable(link, false);
  const int64_t from = GetLongParam(link, 3), to = GetLongParam(link, 4), length = GetLongParam(link, 5);
  if (from < 0 || to < 0 || length < 0 || from + length > int64_t(source.size())) return ReportBlobRangeError(link);
  if (length == 0) return SetOKVariable(link, true);
  if (!PutBlobBytes(destination, to, source.data() + from, size_t(length))) {
    ReportBlobMemoryError(link);
    return SetOKVariable(link, false);
  }
  SetOKVariable(link, WriteBlobArgument(link, 2, destination));
}

// Insert: the run takes the fill byte; past the end, the gap up to it is 0.
void do_InsertInBlob(runtimeq7Link* link) {
  BlobBytes blob;
  if (!ReadBlobArgument(link, 1, true, blob)) return SetOKVariable(link, false);
  const sLONG offset = GetLongParam(link, 2), length = GetLongParam(link, 3);
  sLONG fill = 0;
  GetLongOptParam(link, 4, fill);
  if (!_NonNegative(link, offset, length)) return;
  if (int64_t(std::max<size_t>(blob.size(), size_t(offset))) + length > kMaxBlobSize) {
    ReportBlobMemoryError(link);
    return SetOKVariable(link, false);
  }
  try {
    if (size_t(offset) > blob.size()) blob.resize(size_t(offset), 0);
    blob.insert(blob.begin() + offset, size_t(length), uint8_t(fill));
  } catch (const std::bad_alloc&) {
    ReportBlobMemoryError(link);
    return SetOKVariable(link, false);
  }
  SetOKVariable(link, WriteBlobArgument(link, 1, blob));
}

// Delete: a run reaching past the end cuts the BLOB at the offset.
void do_DeleteInBlob(runtimeq7Link* link) {
  BlobBytes blob;
  if (!ReadBlobArgument(link, 1, false, blob)) return SetOKVariable(link, false);
  const sLONG offset = GetLongParam(link, 2), length = GetLongParam(link, 3);
  if (!_NonNegative(link, offset, length)) return;
  if (size_t(offset) > blob.size()) return ReportBlobRangeError(link);
  const size_t count = std::min(size_t(length), blob.size() - size_t(offset));
  blob.erase(blob.begin() + offset, blob.begin() + offset + ptrdiff_t(count));
  SetOKVariable(link, WriteBlobArgument(link, 1, blob));
}

}  // namespace q7
