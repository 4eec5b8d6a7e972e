#include "database/catalogues/CatalogueRecords.h"

#include <algorithm>

#include "database/resources/MacText.h"
#include "platform/bedrock/text/VCollator.h"
#include "platform/bedrock/text/VIntlMgr.h"

namespace q7::catalogue {

vkit::VString GetName(const uint8_t* record) { return MacRomanToVString(record + 1, std::min<size_t>(record[0], 31)); }

void SetName(uint8_t* record, const vkit::VString& name) {
  const std::string bytes = VStringToMacRoman(name, 31);
  memset(record, 0, 32);
  record[0] = uint8_t(bytes.size());
  memcpy(record + 1, bytes.data(), bytes.size());
}

namespace {
vkit::VCollator* Collator() {
  vkit::VIntlMgr* intl = vkit::VIntlMgr::GetDefaultMgr();
  return intl ? intl->GetCollator() : nullptr;
}
}  // namespace

bool NameLess(const vkit::VString& a, const vkit::VString& b) {
  vkit::VCollator* c = Collator();
  return c ? c->CompareString(a, b, true) < 0 : a.CompareToString(b) < 0;
}

int CompareForLookup(const vkit::VString& a, const vkit::VString& b) {
  vkit::VCollator* c = Collator();
  return c ? c->CompareString(a, b, false) : a.CompareToString(b);
}

bool SameName(const vkit::VString& a, const vkit::VString& b) {
  vkit::VCollator* c = Collator();
  return c ? c->EqualString(a, b, false) : a.CompareToString(b) == 0;
}

const void* CollationIdentity() { return Collator(); }

}  // namespace q7::catalogue
