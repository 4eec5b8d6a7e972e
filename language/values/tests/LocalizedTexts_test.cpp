#include <gtest/gtest.h>

#include <map>

#include "database/VQ7LocalizationManager.h"
#include "language/values/legacy/LocalizedTexts.h"

using namespace vkit;
using namespace q7;

namespace {

class TableLocalization : public VQ7LocalizationManager {
 public:
  bool LocalizeStrSharpCode(sLONG list, sLONG item, VString& out) const override {
    auto it = fLists.find({list, item});
    if (it == fLists.end()) return false;
    out = VString(it->second);
    return true;
  }
  bool LocalizeStringWithKey(const VString& key, VString& out) const override {
    if (!key.EqualToUSASCIICString("hello")) return false;
    out = VString("bonjour");
    return true;
  }
  std::map<std::pair<sLONG, sLONG>, const char*> fLists{{{50, 7}, "Vrai"}, {{9000, 1}, "[F\xC3\xA9]"}};
};

struct InstalledManager {
  InstalledManager() {
    auto* m = new TableLocalization;
    VQ7LocalizationManager::SetApplicationManager(m);
    m->Release();
  }
  ~InstalledManager() { VQ7LocalizationManager::SetApplicationManager(nullptr); }
};

}  // namespace

TEST(LocalizedTexts, WithoutAManagerNothingIsFound) {
  VString text("kept");
  gs(text, 50, 7);
  EXPECT_EQ(text, VString("kept"));
  EXPECT_EQ(gs("hello", "fallback"), VString("fallback"));
  unsigned char pascal[256] = {9};
  gs(pascal, 50, 7);
  EXPECT_EQ(pascal[0], 0);
}

TEST(LocalizedTexts, ListsKeysAndPascalFormThroughTheManager) {
  InstalledManager installed;
  VString text;
  gs(text, 50, 7);
  EXPECT_EQ(text, VString("Vrai"));
  EXPECT_EQ(gs("hello", nullptr), VString("bonjour"));
  EXPECT_EQ(gs("missing", nullptr), VString());
  unsigned char pascal[256];
  gs(pascal, 9000, 1);
  ASSERT_EQ(pascal[0], 4);
  EXPECT_EQ(pascal[3], 0x8E);  // é in Mac Roman
}
