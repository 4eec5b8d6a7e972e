// The user's languages, from the environment as POSIX systems give them.
#include <algorithm>
#include <cstdlib>

#include "platform/bedrock/text/VIntlMgr.h"

namespace vkit {

namespace {

// "fr_CA.UTF-8@euro" -> "fr_CA"; "C" and "POSIX" name no language.
bool LanguageTagOfLocaleName(const VString& name, VString& outTag) {
  outTag = name;
  VIndex cut = 0;
  for (UniChar c : {UniChar('.'), UniChar('@')}) {
    VIndex at = outTag.FindUniChar(c);
    if (at && (!cut || at < cut)) cut = at;
  }
  if (cut) outTag.Truncate(cut - 1);
  return !outTag.IsEmpty() && !outTag.EqualToUSASCIICString("C") && !outTag.EqualToUSASCIICString("POSIX");
}

}  // namespace

void VIntlMgr::GetUserDialectCodes(std::vector<DialectCode>& outDialects) {
  outDialects.clear();
  auto add = [&](const VString& entry) {
    VString tag;
    DialectCode d = 0;
    if (LanguageTagOfLocaleName(entry, tag) && GetDialectCodeWithRFC3066BisLanguageCode(tag, d) &&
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
