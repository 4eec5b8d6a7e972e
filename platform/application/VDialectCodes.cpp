#include "platform/application/VDialectCodes.h"

#include <unicode/uloc.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace vkit {

namespace {

// The ICU locale id of a tag or a POSIX locale name, without encoding or modifier.
std::string LocaleID(const VString& tag) {
  std::string s = tag.ToUTF8();
  if (s.size() > 64) return {};
  s = s.substr(0, s.find_first_of(".@"));
  if (s.empty() || s == "C" || s == "POSIX") return {};
  for (char c : s)
    if (!(isalnum(uint8_t(c)) || c == '-' || c == '_')) return {};
  std::replace(s.begin(), s.end(), '_', '-');
  char id[ULOC_FULLNAME_CAPACITY];
  UErrorCode err = U_ZERO_ERROR;
  int32_t parsed = 0;
  int32_t n = uloc_forLanguageTag(s.c_str(), id, sizeof(id), &parsed, &err);
  if (U_FAILURE(err) || n <= 0 || parsed != int32_t(s.size())) return {};
  return std::string(id, size_t(n));
}

std::string LocaleForDialect(DialectCode dialect, bool withKeywords = false) {
  char id[ULOC_FULLNAME_CAPACITY];
  UErrorCode err = U_ZERO_ERROR;
  int32_t n = uloc_getLocaleForLCID(dialect, id, sizeof(id), &err);
  if (U_FAILURE(err) || n <= 0 || n >= int32_t(sizeof(id))) return {};
  std::string s(id, size_t(n));
  // A sort order variant ("@collation=traditional") is the same language and region.
  return withKeywords ? s : s.substr(0, s.find('@'));
}

std::string LanguageOf(const std::string& localeID) {
  char lang[ULOC_LANG_CAPACITY];
  UErrorCode err = U_ZERO_ERROR;
  int32_t n = uloc_getLanguage(localeID.c_str(), lang, sizeof(lang), &err);
  return U_FAILURE(err) || n <= 0 ? std::string() : std::string(lang, size_t(n));
}

}  // namespace

bool VDialectCodes::GetDialectCodeWithLanguageTag(const VString& tag, DialectCode& outDialect) {
  std::string id = LocaleID(tag);
  if (id.empty()) return false;
  uint32_t lcid = uloc_getLCID(id.c_str());
  if (lcid == 0) return false;
  // A language alone, or with a region it is not spoken in: its primary dialect.
  if (lcid < 0x400) lcid = GetPrimaryDialect(lcid);
  outDialect = lcid;
  return true;
}

DialectCode VDialectCodes::GetPrimaryDialect(DialectCode dialect) {
  DialectCode language = dialect & 0x3FF;
  std::string wanted = LocaleForDialect(language);
  // The first region form that is the plain language (Spanish's first one is a sort order).
  for (DialectCode region : {0x400u, 0xC00u, 0x800u}) {
    std::string id = LocaleForDialect(region | language, true);
    if (!id.empty() && id.find('@') == std::string::npos && LanguageOf(id) == LanguageOf(wanted))
      return region | language;
  }
  return 0x400 | language;
}

bool VDialectCodes::GetLanguageTagWithDialectCode(DialectCode dialect, VString& outTag) {
  outTag.Clear();
  std::string id = LocaleForDialect(dialect);
  if (id.empty()) return false;
  char tag[ULOC_FULLNAME_CAPACITY];
  UErrorCode err = U_ZERO_ERROR;
  int32_t n = uloc_toLanguageTag(id.c_str(), tag, sizeof(tag), true, &err);
  if (U_FAILURE(err) || n <= 0) return false;
  outTag = VString(std::string_view(tag, size_t(n)));
  return true;
}

bool VDialectCodes::GetLanguageWithDialectCode(DialectCode dialect, VString& outLanguage) {
  outLanguage.Clear();
  std::string id = LocaleForDialect(dialect);
  std::string lang = id.empty() ? std::string() : LanguageOf(id);
  outLanguage = VString(std::string_view(lang));
  return !lang.empty();
}

void VDialectCodes::GetUserDialectCodes(std::vector<DialectCode>& outDialects) {
  outDialects.clear();
  auto add = [&](const VString& entry) {
    DialectCode d = 0;
    if (GetDialectCodeWithLanguageTag(entry, d) &&
        std::find(outDialects.begin(), outDialects.end(), d) == outDialects.end())
      outDialects.push_back(d);
  };
  if (const char* list = std::getenv("LANGUAGE")) {
    std::vector<VString> entries;
    VString(list).GetSubStrings(UniChar(':'), entries, false);
    for (auto& e : entries) add(e);
  }
  if (const char* lang = std::getenv("LANG")) add(VString(lang));
}

}  // namespace vkit
