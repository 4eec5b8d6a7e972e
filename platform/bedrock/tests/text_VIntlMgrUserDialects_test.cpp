#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/bedrock/text/VIntlMgr.h"

using namespace vkit;

TEST(VIntlMgrUserDialects, FromLanguageThenLang) {
  struct Saved {
    const char* name;
    std::string value;
    bool set;
  } saved[] = {{"LANGUAGE", "", false}, {"LANG", "", false}};
  for (auto& s : saved)
    if (const char* v = std::getenv(s.name)) s.value = v, s.set = true;

  std::vector<DialectCode> dialects;
  ::setenv("LANGUAGE", "fr_CA:fr::bogus:en", 1);
  ::setenv("LANG", "de_DE.UTF-8", 1);
  VIntlMgr::GetUserDialectCodes(dialects);
  EXPECT_EQ(dialects, (std::vector<DialectCode>{0xC0C, 0x40C, 0x409, 0x407}));
  ::unsetenv("LANGUAGE");
  for (const char* none : {"C.UTF-8", "POSIX", ""}) {
    ::setenv("LANG", none, 1);
    VIntlMgr::GetUserDialectCodes(dialects);
    EXPECT_TRUE(dialects.empty()) << none;
  }
  for (auto& s : saved)
    if (s.set) ::setenv(s.name, s.value.c_str(), 1);
    else ::unsetenv(s.name);
}
