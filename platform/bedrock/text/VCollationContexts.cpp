#include "platform/bedrock/text/VCollationContexts.h"

#include <unicode/ucol.h>
#include <unicode/uset.h>
#include <unicode/uversion.h>

#include <memory>

namespace vkit {

namespace {

struct SetCloser {
  void operator()(USet* s) const { uset_close(s); }
};
using SetPtr = std::unique_ptr<USet, SetCloser>;

constexpr int kLongestString = 64;  // a longer context string makes every character suspect

// The root collation of ICU 72 (collation data 15.0): its context strings starting below
// U+0250 are "L·" and "l·" (with U+00B7 or U+0387); the index contractions start with
// U+FDD1. No ASCII character expands. The tests compare this with the full scan, for the
// root and for tailored locales.
constexpr UVersionInfo kRootIcuVersion = {72, 1, 0, 0};
constexpr UVersionInfo kRootUcaVersion = {15, 0, 0, 0};
constexpr char16_t kRootContextChars[] = {0x00B7};

bool SameVersion(const UVersionInfo a, const UVersionInfo b) {
  for (int i = 0; i < U_MAX_VERSION_LENGTH; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace

void VCollationContexts::_MarkString(const char16_t* units, int length) {
  if (length > kLongestString) {
    fInContext.fill(true);
    fExpands.fill(true);
    return;
  }
  if (length >= 2 && units[0] < kLimit && units[1] < kLimit) fInContext[units[1]] = true;
}

bool VCollationContexts::FromFullScan(const UCollator* coll, VCollationContexts& out) {
  out = VCollationContexts();
  UErrorCode status = U_ZERO_ERROR;
  SetPtr contractions(uset_openEmpty());
  SetPtr expansions(uset_openEmpty());
  ucol_getContractionsAndExpansions(coll, contractions.get(), expansions.get(), true, &status);
  if (U_FAILURE(status)) return false;
  for (UChar32 c = 0; c < 128; ++c)
    if (uset_contains(expansions.get(), c)) out.fExpands[c] = true;
  UChar buf[kLongestString];
  for (int32_t i = 0, n = uset_getItemCount(contractions.get()); i < n; ++i) {
    UChar32 start, end;
    UErrorCode st = U_ZERO_ERROR;
    int32_t len = uset_getItem(contractions.get(), i, &start, &end, buf, kLongestString, &st);
    if (len == 0) {
      for (UChar32 c = start; c <= end && c < kLimit; ++c) out.fInContext[c] = true;
    } else {
      out._MarkString(buf, U_SUCCESS(st) ? len : kLongestString + 1);
    }
  }
  return true;
}

bool VCollationContexts::FromTailoring(const UCollator* coll, VCollationContexts& out) {
  UVersionInfo icu, uca;
  u_getVersion(icu);
  ucol_getUCAVersion(coll, uca);
  if (!SameVersion(icu, kRootIcuVersion) || !SameVersion(uca, kRootUcaVersion)) return false;
  out = VCollationContexts();
  for (char16_t c : kRootContextChars) out.fInContext[c] = true;
  // The tailoring keeps the root's contexts of the characters it changes, so the strings it
  // adds or changes are all there is to add.
  UErrorCode status = U_ZERO_ERROR;
  SetPtr tailored(ucol_getTailoredSet(coll, &status));
  if (U_FAILURE(status)) return false;
  UChar buf[kLongestString];
  for (int32_t i = 0, n = uset_getItemCount(tailored.get()); i < n; ++i) {
    UChar32 start, end;
    UErrorCode st = U_ZERO_ERROR;
    int32_t len = uset_getItem(tailored.get(), i, &start, &end, buf, kLongestString, &st);
    if (len == 0) {
      if (start < 128) return false;  // whether a tailored ASCII character expands is not known here
    } else {
      out._MarkString(buf, U_SUCCESS(st) ? len : kLongestString + 1);
    }
  }
  return true;
}

}  // namespace vkit
