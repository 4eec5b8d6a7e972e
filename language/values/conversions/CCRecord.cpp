#include "language/values/conversions/CCRecord.h"

#include <algorithm>

#include "language/values/runtime/MacHandles.h"
#include "language/values/text/LegacyScript.h"
#include "language/values/text/LegacyText.h"

namespace q7 {

namespace {
sWORD _LengthField(sLONG n) { return n <= kMaxLegacyTextSize ? sWORD(n) : sWORD(-1); }
}  // namespace

sLONG ccrecord::GetByteCount() const {
  if (!fBlock) return 0;
  return fLength < 0 ? GetHandleSize(fBlock) : std::min<sLONG>(fLength, GetHandleSize(fBlock));
}

bool ccrecord::Assign(const ccrecord& source) {
  if (!source.fBlock) {
    effhandle(&fBlock);
    fLength = 0;
    return true;
  }
  if (source.fBlock == fBlock) return true;
  return Assign(source.GetBytes(), source.GetByteCount());
}

bool ccrecord::Assign(const void* bytes, sLONG count) {
  if (!ccrecord_Allocate(*this, count)) return false;
  if (count > 0) std::memcpy(*fBlock, bytes, size_t(count));
  return true;
}

bool ccrecord::Concat(const void* a, const void* b, sLONG lengthA, sLONG lengthB) {
  ccrecord made;
  if (!ccrecord_FromConcat(a, b, lengthA, lengthB, made)) return false;
  effhandle(fBlock);
  *this = made;
  return true;
}

void ccrecord_FromHandle(char** block, ccrecord& record) {
  record.fBlock = block;
  if (!block) {
    record.fLength = 0;
    return;
  }
  sLONG size = GetHandleSize(block);
  if (size <= kMaxLegacyTextSize) {
    record.fLength = sWORD(size);
    return;
  }
  if (scriptmanager) {
    // Two-byte characters: converted there and back into the same block, which then ends
    // on a whole character within the limit.
    vkit::VString text;
    if (MacStringToVString(*block, size, text) && VStringToQ7TextHandle(text, block) == 0) {
      record.fLength = -1;
      return;
    }
  }
  size = WholeCharsLength(*block, size, kMaxLegacyTextSize);
  sethsize(block, size);  // shrinking never fails
  record.fLength = sWORD(size);
}

bool ccrecord_From_ccrecord(const ccrecord& source, ccrecord& dest) {
  dest = ccrecord{};
  if (!source.fBlock) return true;
  return dest.Assign(source.GetBytes(), source.GetByteCount());
}

bool ccrecord_FromConcat(const void* a, const void* b, sLONG lengthA, sLONG lengthB, ccrecord& record) {
  record = ccrecord{};
  lengthA = std::clamp<sLONG>(lengthA, 0, kMaxLegacyTextSize);
  lengthB = std::clamp<sLONG>(lengthB, 0, kMaxLegacyTextSize - lengthA);
  sLONG total = lengthA + lengthB;
  if (total == 0) return true;
  char** h = nouvhandle(total);
  if (!h) return false;
  if (lengthA) std::memcpy(*h, a, size_t(lengthA));
  if (lengthB) std::memcpy(*h + lengthA, b, size_t(lengthB));
  record.fBlock = h;
  record.fLength = _LengthField(total);
  return true;
}

bool ccrecord_Allocate(ccrecord& record, sLONG count) {
  if (count < 1) {
    effhandle(&record.fBlock);
    record.fLength = 0;
    return true;
  }
  if (!record.fBlock) {
    record.fBlock = nouvhandle(count);
    if (!record.fBlock) {
      record.fLength = 0;
      return false;
    }
  } else if (sethsize(record.fBlock, count) != 0) {
    return false;
  }
  record.fLength = _LengthField(count);
  return true;
}

}  // namespace q7
