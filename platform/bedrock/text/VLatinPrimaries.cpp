#include "platform/bedrock/text/VLatinPrimaries.h"

#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>
#include <unicode/uset.h>
#include <unicode/uversion.h>

#include <memory>

namespace vkit {

namespace {

struct SetCloser {
  void operator()(USet* s) const { uset_close(s); }
};

// The root collation of ICU 72 (collation data 15.0) below U+0250: the characters without a
// primary weight (controls and the soft hyphen) and those with several (fractions,
// ligatures, digraphs, "ß", "ŉ"). The tests compare this with the iterator.
constexpr UVersionInfo kRootIcuVersion = {72, 1, 0, 0};
constexpr UVersionInfo kRootUcaVersion = {15, 0, 0, 0};
struct Range {
  char16_t first, last;
};
constexpr Range kRootNone[] = {{0x0000, 0x0008}, {0x000E, 0x001F}, {0x007F, 0x0084}, {0x0086, 0x009F},
                               {0x00AD, 0x00AD}};
constexpr Range kRootSeveral[] = {{0x00BC, 0x00BE}, {0x00C6, 0x00C6}, {0x00DF, 0x00DF}, {0x00E6, 0x00E6},
                                  {0x0132, 0x0133}, {0x0149, 0x0149}, {0x0152, 0x0153}, {0x018D, 0x018D},
                                  {0x01BE, 0x01BE}, {0x01C4, 0x01CC}, {0x01E2, 0x01E3}, {0x01F1, 0x01F3},
                                  {0x01FC, 0x01FD}, {0x0238, 0x0239}};

bool SameVersion(const UVersionInfo a, const UVersionInfo b) {
  for (int i = 0; i < U_MAX_VERSION_LENGTH; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// The number of non-zero primary weights of one character, 2 for two or more; -1 when ICU fails.
int CountPrimaries(UCollator* coll, UChar c) {
  UErrorCode status = U_ZERO_ERROR;
  UCollationElements* it = ucol_openElements(coll, &c, 1, &status);
  if (U_FAILURE(status)) return -1;
  int primaries = 0;
  for (int32_t ce; (ce = ucol_next(it, &status)) != UCOL_NULLORDER && U_SUCCESS(status);) {
    bool continuation = (ce & 0xC0) == 0xC0;  // second half of a long weight
    if (!continuation && ucol_primaryOrder(ce) != 0) ++primaries;
  }
  ucol_closeElements(it);
  if (U_FAILURE(status)) return -1;
  return primaries > 2 ? 2 : primaries;
}

}  // namespace

bool VLatinPrimaries::FromIterator(UCollator* coll, VLatinPrimaries& out) {
  for (int c = 0; c < kLimit; ++c) {
    int n = CountPrimaries(coll, UChar(c));
    if (n < 0) return false;
    out.fCount[size_t(c)] = uint8_t(n);
  }
  return true;
}

bool VLatinPrimaries::FromTailoring(UCollator* coll, VLatinPrimaries& out) {
  UVersionInfo icu, uca;
  u_getVersion(icu);
  ucol_getUCAVersion(coll, uca);
  if (!SameVersion(icu, kRootIcuVersion) || !SameVersion(uca, kRootUcaVersion)) return false;
  out.fCount.fill(1);
  for (Range r : kRootNone)
    for (int c = r.first; c <= r.last; ++c) out.fCount[size_t(c)] = 0;
  for (Range r : kRootSeveral)
    for (int c = r.first; c <= r.last; ++c) out.fCount[size_t(c)] = 2;
  // A tailoring changes the weights of the characters in its set only (canonical
  // equivalents included): those are read from ICU.
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<USet, SetCloser> tailored(ucol_getTailoredSet(coll, &status));
  if (U_FAILURE(status)) return false;
  for (int32_t i = 0, n = uset_getItemCount(tailored.get()); i < n; ++i) {
    UChar32 start, end;
    UErrorCode st = U_ZERO_ERROR;
    if (uset_getItem(tailored.get(), i, &start, &end, nullptr, 0, &st) != 0) continue;  // a string
    for (UChar32 c = start; c <= end && c < kLimit; ++c) {
      int count = CountPrimaries(coll, UChar(c));
      if (count < 0) return false;
      out.fCount[size_t(c)] = uint8_t(count);
    }
  }
  return true;
}

}  // namespace vkit
