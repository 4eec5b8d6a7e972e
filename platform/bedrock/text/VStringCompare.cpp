// Collated comparison of texts through ICU. Without diacritical sensitivity the collator
// compares at primary strength (case and accents ignored); with it, at tertiary strength.
#include <unicode/ucol.h>

#include <memory>

#include "platform/bedrock/text/VString.h"

namespace vkit {

namespace {

struct CollatorCloser {
  void operator()(UCollator* c) const { ucol_close(c); }
};

UCollator* GetThreadCollator(bool diacritical) {
  thread_local std::unique_ptr<UCollator, CollatorCloser> sCollators[2];
  auto& slot = sCollators[diacritical ? 1 : 0];
  if (!slot) {
    UErrorCode status = U_ZERO_ERROR;
    slot.reset(ucol_open("", &status));
    if (U_SUCCESS(status)) ucol_setStrength(slot.get(), diacritical ? UCOL_TERTIARY : UCOL_PRIMARY);
  }
  return slot.get();
}

}  // namespace

int VString::CompareToString(const VString& s, bool diacritical) const {
  UCollator* coll = GetThreadCollator(diacritical);
  if (!coll) return CompareToStringRaw(s);
  UCollationResult r = ucol_strcoll(coll, GetCPointer(), GetLength(), s.GetCPointer(), s.GetLength());
  return r == UCOL_LESS ? -1 : (r == UCOL_EQUAL ? 0 : 1);
}

bool VString::EqualToString(const VString& s, bool diacritical) const {
  if (fString == s.fString) return true;
  return CompareToString(s, diacritical) == 0;
}

}  // namespace vkit
