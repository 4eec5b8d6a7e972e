#include <gtest/gtest.h>

#include "database/VQ7LocalizationManager.h"

using namespace vkit;
using namespace q7;

namespace {

class OneString : public VQ7LocalizationManager {
 public:
  bool LocalizeStrSharpCode(sLONG list, sLONG item, VString& out) const override {
    if (list != 1 || item != 2) return false;
    out = VString("found");
    return true;
  }
  bool LocalizeStringWithKey(const VString&, VString&) const override { return false; }
};

}  // namespace

TEST(VQ7LocalizationManager, LocalizeQ7StringFallsBackToAVisibleReference) {
  VString text;
  LocalizeQ7String(3, 4, text);
  EXPECT_EQ(text, VString("STR# 3,4"));
  VString key;
  LocalizeQ7String(VString("SOME_KEY"), key);
  EXPECT_EQ(key, VString(":xliff:SOME_KEY"));

  auto* m = new OneString;
  VQ7LocalizationManager::SetApplicationManager(m);
  m->Release();
  VString found, kept("kept");
  LocalizeQ7String(1, 2, found);
  LocalizeQ7String(9, 9, kept);  // not found, but the text was not empty: unchanged
  VQ7LocalizationManager::SetApplicationManager(nullptr);
  EXPECT_EQ(found, VString("found"));
  EXPECT_EQ(kept, VString("kept"));
}
