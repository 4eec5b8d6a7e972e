// Collated comparison and search of texts through the default international manager's
// collator; case mapping and normalization through ICU.
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include "platform/bedrock/text/VCollator.h"
#include "platform/bedrock/text/VIntlMgr.h"
#include "platform/bedrock/text/VString.h"

namespace vkit {

namespace {

const VCollator& Collator() { return *VIntlMgr::GetDefaultMgr()->GetCollator(); }

enum class CaseMap { kUpper, kLower };

// Root-locale case mapping: the same result whatever the user's language ("i" stays "I").
void MapCase(std::u16string& s, CaseMap which) {
  if (s.empty()) return;
  std::u16string out(s.size() + 8, u'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = which == CaseMap::kUpper
                    ? u_strToUpper(out.data(), int32_t(out.size()), s.data(), int32_t(s.size()), "", &status)
                    : u_strToLower(out.data(), int32_t(out.size()), s.data(), int32_t(s.size()), "", &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.assign(size_t(n), u'\0');
      continue;
    }
    if (U_FAILURE(status)) return;
    out.resize(size_t(n));
    s = std::move(out);
    return;
  }
}

void Normalize(std::u16string& s, bool compose) {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* norm = compose ? unorm2_getNFCInstance(&status) : unorm2_getNFDInstance(&status);
  if (U_FAILURE(status) || s.empty()) return;
  if (unorm2_isNormalized(norm, s.data(), int32_t(s.size()), &status) && U_SUCCESS(status)) return;
  status = U_ZERO_ERROR;
  // NFD grows a text at most fourfold per unit; NFC never grows it past that either.
  std::u16string out(s.size() * 4 + 8, u'\0');
  int32_t n = unorm2_normalize(norm, s.data(), int32_t(s.size()), out.data(), int32_t(out.size()), &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    out.assign(size_t(n), u'\0');
    status = U_ZERO_ERROR;
    n = unorm2_normalize(norm, s.data(), int32_t(s.size()), out.data(), int32_t(out.size()), &status);
  }
  if (U_FAILURE(status)) return;
  out.resize(size_t(n));
  s = std::move(out);
}

}  // namespace

int VString::CompareToString(const VString& s, bool diacritical) const {
  return Collator().CompareString(GetCPointer(), GetLength(), s.GetCPointer(), s.GetLength(), diacritical);
}

bool VString::EqualToString(const VString& s, bool diacritical) const {
  if (fString == s.fString) return true;
  return Collator().CompareString(GetCPointer(), GetLength(), s.GetCPointer(), s.GetLength(), diacritical) == 0;
}

bool VString::EqualToString_Like(const VString& s, bool diacritical) const {
  return Collator().EqualString_Like(GetCPointer(), GetLength(), s.GetCPointer(), s.GetLength(), diacritical);
}

int VString::CompareToString_Like(const VString& s, bool diacritical) const {
  return Collator().CompareString_Like(GetCPointer(), GetLength(), s.GetCPointer(), s.GetLength(), diacritical);
}

bool VString::BeginsWith(const VString& s, bool diacritical) const {
  return Collator().BeginsWithString(GetCPointer(), GetLength(), s.GetCPointer(), s.GetLength(), diacritical);
}

bool VString::EndsWith(const VString& s, bool diacritical) const {
  return Collator().EndsWithString(GetCPointer(), GetLength(), s.GetCPointer(), s.GetLength(), diacritical);
}

VIndex VString::Find(const VString& what, VIndex start, bool diacritical) const {
  if (start < 1) start = 1;
  if (what.IsEmpty() || start > GetLength()) return 0;
  VIndex at = Collator().FindString(GetCPointer() + (start - 1), GetLength() - (start - 1), what.GetCPointer(),
                                    what.GetLength(), diacritical);
  return at < 0 ? 0 : at + start;
}

void VString::ToUpperCase() { MapCase(fString, CaseMap::kUpper); }
void VString::ToLowerCase() { MapCase(fString, CaseMap::kLower); }
void VString::Compose() { Normalize(fString, true); }
void VString::Decompose() { Normalize(fString, false); }

}  // namespace vkit
