#include <gtest/gtest.h>

#include "platform/bedrock/values/StBagKeyNoDefault.h"
#include "platform/bedrock/values/StBagKeyWithDefault.h"
#include "platform/bedrock/values/VBoolean.h"
#include "platform/bedrock/values/VByte.h"
#include "platform/bedrock/values/VLong.h"
#include "platform/bedrock/values/VLong8.h"
#include "platform/bedrock/values/VUUID.h"
#include "platform/bedrock/values/VWord.h"

using namespace vkit;

namespace {

enum class EMode { kNone = 0, kFirst = 4, kOther = 9 };

const StBagKeyWithDefault<bool, VBoolean> kBackup("general/new_databases", "automatic_backup_strategy", true);
const StBagKeyWithDefault<sLONG, VLong> kFontSize("method_editor/general", "font_size", 12);
const StBagKeyWithDefault<sLONG8, VLong8> kBig("limits", "big", 1LL << 40);
const StBagKeyWithDefault<sWORD, VWord> kShort("short", -1);
const StBagKeyWithDefault<sBYTE, VByte> kByte("byte", 0);
const StBagKeyWithDefault<VString, VString> kSource("general/documentation", "source", VString("url"));
const StBagKeyWithDefault<EMode, VLong> kMode("general/automatisms", "startup_mode", EMode::kFirst);
const StBagKeyWithDefault<VString, VString> kIp("web//configuration", "ip_address", VString());

}  // namespace

TEST(StBagKeyWithDefault, DefaultsWhenAbsentOrNoBag) {
  VValueBagPtr bag = AdoptRef(new VValueBag());
  bool found = true;
  EXPECT_TRUE(kBackup.GetUsingPath(bag.Get(), &found));
  EXPECT_FALSE(found);
  EXPECT_EQ(kFontSize.GetUsingPath(nullptr, &found), 12);
  EXPECT_FALSE(found);
  EXPECT_EQ(kSource.GetUsingPath(bag.Get()).ToUTF8(), "url");
  EXPECT_EQ(kMode.GetUsingPath(bag.Get()), EMode::kFirst);
  EXPECT_EQ(kShort.Get(nullptr), -1);
  EXPECT_FALSE(kFontSize.HasAttributeUsingPath(bag.Get()));
  EXPECT_FALSE(kFontSize.HasAttributeUsingPath(nullptr));
  EXPECT_EQ(kFontSize.GetName().ToUTF8(), "font_size");
  EXPECT_EQ(kIp.GetPath().size(), 3u);  // "web", "", "configuration"
}

TEST(StBagKeyWithDefault, SetForcedUsingPathCreatesElementsAndReadsBack) {
  VValueBagPtr bag = AdoptRef(new VValueBag());
  kFontSize.SetForcedUsingPath(bag.Get(), 14);
  kBackup.SetForcedUsingPath(bag.Get(), true);  // forced: stored even though it is the default
  kMode.SetForcedUsingPath(bag.Get(), EMode::kOther);
  kBig.SetForcedUsingPath(bag.Get(), 3);
  kIp.SetForcedUsingPath(bag.Get(), VString("10.0.0.1"));

  VValueBag* general = bag->GetUniqueElementByPath(VString("method_editor/general"));
  ASSERT_NE(general, nullptr);
  EXPECT_EQ(general->GetAttribute(VString("font_size"))->GetValueKind(), VK_LONG);
  bool found = false;
  EXPECT_EQ(kFontSize.GetUsingPath(bag.Get(), &found), 14);
  EXPECT_TRUE(found);
  EXPECT_TRUE(kBackup.HasAttributeUsingPath(bag.Get()));
  EXPECT_EQ(kMode.GetUsingPath(bag.Get()), EMode::kOther);
  EXPECT_EQ(kBig.GetUsingPath(bag.Get()), 3);
  EXPECT_EQ(kIp.GetUsingPath(bag.Get()).ToUTF8(), "10.0.0.1");
  EXPECT_NE(bag->GetUniqueElementByPath(VString("web//configuration")), nullptr);
  // The two keys under "general/..." share the "general" element.
  EXPECT_EQ(bag->GetElementsCount(VString("general")), 1);
  // Get works on the element once found.
  EXPECT_EQ(kFontSize.Get(general), 14);
}

TEST(StBagKeyWithDefault, SetWithTheDefaultRemovesTheAttribute) {
  VValueBagPtr bag = AdoptRef(new VValueBag());
  kShort.Set(bag.Get(), 5);
  EXPECT_TRUE(kShort.HasAttribute(bag.Get()));
  kShort.Set(bag.Get(), -1);
  EXPECT_FALSE(kShort.HasAttribute(bag.Get()));
  kSource.SetUsingPath(bag.Get(), VString("local"));
  EXPECT_EQ(kSource.GetUsingPath(bag.Get()).ToUTF8(), "local");
  kSource.SetUsingPath(bag.Get(), VString("url"));
  EXPECT_FALSE(kSource.HasAttributeUsingPath(bag.Get()));
  // Setting the default where the path does not exist creates nothing.
  kFontSize.SetUsingPath(bag.Get(), 12);
  EXPECT_EQ(bag->GetUniqueElement(VString("method_editor")), nullptr);
  kByte.Set(nullptr, 3);  // no bag: nothing to do, no crash
}

TEST(StBagKeyWithDefault, ReadsConvertFromStoredTexts) {
  // Bags loaded from XML hold texts: keys convert them to their type.
  VValueBagPtr bag = AdoptRef(new VValueBag());
  VValueBag* e = bag->GetOrCreateUniqueElementByPath({VString("general"), VString("new_databases")});
  e->SetString(VString("automatic_backup_strategy"), VString("false"));
  bag->GetOrCreateUniqueElementByPath({VString("method_editor"), VString("general")})
      ->SetString(VString("font_size"), VString("99999999999"));
  bag->SetString(VString("byte"), VString("300"));
  EXPECT_FALSE(kBackup.GetUsingPath(bag.Get()));
  EXPECT_EQ(kFontSize.GetUsingPath(bag.Get()), std::numeric_limits<sLONG>::max());
  EXPECT_EQ(kByte.Get(bag.Get()), 127);
}

TEST(StBagKeyNoDefault, TellsPresenceAndKeepsCallerValue) {
  const StBagKeyNoDefault<sLONG, VLong> kLeft("left");
  const StBagKeyNoDefault<VUUID, VUUID> kId("id");
  VValueBagPtr bag = AdoptRef(new VValueBag());
  sLONG left = 77;
  EXPECT_FALSE(kLeft.Get(bag.Get(), left));
  EXPECT_EQ(left, 77);
  kLeft.Set(bag.Get(), 0);  // no default: always stored
  EXPECT_TRUE(kLeft.Get(bag.Get(), left));
  EXPECT_EQ(left, 0);
  VUUID id(true), back;
  kId.Set(bag.Get(), id);
  EXPECT_TRUE(kId.Get(bag.Get(), back));
  EXPECT_EQ(back, id);
  EXPECT_FALSE(kId.Get(nullptr, back));
}
