#include <gtest/gtest.h>

#include "platform/bedrock/text/VString.h"
#include "platform/bedrock/values/VValueBag.h"

using namespace vkit;

TEST(VStringFormat, ReplacesKnownPlaceholdersOnly) {
  VValueBag bag;
  bag.SetString(VString("name"), VString("Q7"));
  bag.SetLong(VString("count"), 3);
  bag.SetBool(VString("on"), true);
  bag.SetString(VString("loop"), VString("{name}"));
  bag.SetString(VString(""), VString("empty"));
  struct Case { const char* in; const char* out; } cases[] = {
      {"{name} has {count} items ({on})", "Q7 has 3 items (true)"},
      {"{unknown} stays", "{unknown} stays"},
      {"{loop}", "{name}"},                 // inserted text is not scanned again
      {"{{name}}", "{Q7}"},
      {"{name", "{name"},
      {"name}", "name}"},
      {"{}", "empty"},
      {"", ""},
      {"no placeholders", "no placeholders"},
      {"{na{count}", "{na3"},
  };
  for (auto& c : cases) {
    VString s(c.in);
    s.Format(bag);
    EXPECT_EQ(s.ToUTF8(), c.out) << c.in;
  }
}
