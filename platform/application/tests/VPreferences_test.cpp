#include <gtest/gtest.h>

#include <cstdlib>

#include "TempFolder.h"
#include "platform/application/VFilePreferencesDelegate.h"
#include "platform/application/VPreferences.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/values/VBoolean.h"
#include "platform/bedrock/values/VLong.h"
#include "platform/markup/VBagXML.h"

using namespace vkit;

namespace {

const StBagKeyWithDefault<sLONG, VLong> kPort("web", "port", 8080);
const StBagKeyWithDefault<VString, VString> kTitle("general/window", "title", VString("Q7"));
const StBagKeyWithDefault<bool, VBoolean> kSound("sound", false);

VRefPtr<VPreferences> Prefs(const TempFolder& tmp, const char* file, const char* defaults = nullptr) {
  VFile f = tmp.File(file);
  if (!defaults) return AdoptRef(VPreferences::Create(&f));
  VFile d = tmp.File(defaults);
  return AdoptRef(VPreferences::Create(&f, &d));
}

}  // namespace

TEST(VPreferences, ValuesComeFromOwnThenParentThenKeyDefault) {
  TempFolder tmp;
  tmp.Write("defaults.xml", "<preferences><web port=\"9000\"/></preferences>");
  auto prefs = Prefs(tmp, "user.xml", "defaults.xml");
  ASSERT_NE(prefs->GetParent(), nullptr);
  EXPECT_EQ(prefs->GetValue(kPort), 9000);                // the parent's
  EXPECT_EQ(prefs->GetValue(kTitle), VString("Q7"));      // nobody's: the default
  EXPECT_FALSE(prefs->HasAttribute(kPort, true));
  EXPECT_TRUE(prefs->HasAttribute(kPort));

  EXPECT_TRUE(prefs->SetValue(kPort, 7000));
  EXPECT_EQ(prefs->GetValue(kPort), 7000);
  EXPECT_TRUE(prefs->HasAttribute(kPort, true));

  // Equal to the parent's: the own value goes, the parent's shows, and follows it.
  EXPECT_TRUE(prefs->SetValue(kPort, 9000));
  EXPECT_FALSE(prefs->HasAttribute(kPort, true));
  EXPECT_FALSE(prefs->SetValue(kPort, 9000));
  prefs->GetParent()->SetValue(kPort, 9500);
  EXPECT_EQ(prefs->GetValue(kPort), 9500);
  // Without the flag the value is stored even when equal.
  EXPECT_TRUE(prefs->SetValue(kPort, 9500, false));
  EXPECT_TRUE(prefs->HasAttribute(kPort, true));

  // A parent chain that loops is refused.
  prefs->GetParent()->SetParent(prefs.Get());
  EXPECT_EQ(prefs->GetParent()->GetParent(), nullptr);
}

TEST(VPreferences, FlushWritesAtomicallyAndReloads) {
  TempFolder tmp;
  const VString special("a & b <c> \"d\"\r\n\xC3\xA9");
  {
    auto prefs = Prefs(tmp, "sub/dir/user.xml");
    uLONG8 stamp = prefs->GetModificationStamp();
    EXPECT_TRUE(prefs->SetValue(kTitle, special));
    EXPECT_TRUE(prefs->SetValue(kSound, true));
    EXPECT_GT(prefs->GetModificationStamp(), stamp);
    EXPECT_TRUE(prefs->IsModified());
    ASSERT_TRUE(prefs->Flush());
    EXPECT_FALSE(prefs->IsModified());
  }
  // Only the file is left in its folder (no temporary file), and it is a preferences document.
  int count = 0;
  for (auto& e : std::filesystem::directory_iterator(tmp.Sub("sub/dir"))) ++count, (void)e;
  EXPECT_EQ(count, 1);
  EXPECT_EQ(std::filesystem::status(tmp.Sub("sub/dir/user.xml")).permissions() & std::filesystem::perms::others_read,
            std::filesystem::perms::none);
  VValueBag bag;
  EXPECT_EQ(LoadBagFromXML(tmp.File("sub/dir/user.xml"), VString("preferences"), bag), VE_OK);

  auto again = Prefs(tmp, "sub/dir/user.xml");
  EXPECT_EQ(again->GetValue(kTitle), special);
  EXPECT_TRUE(again->GetValue(kSound));
  EXPECT_EQ(again->GetValue(kPort), 8080);
}

TEST(VPreferences, UpdateIfNecessarySeesChangesOnDiskOnly) {
  TempFolder tmp;
  auto mine = Prefs(tmp, "user.xml");
  auto other = Prefs(tmp, "user.xml");
  EXPECT_FALSE(mine->UpdateIfNecessary());

  mine->SetValue(kPort, 1);
  ASSERT_TRUE(mine->Flush());
  EXPECT_FALSE(mine->UpdateIfNecessary());  // its own write is no change
  uLONG8 stamp = other->GetModificationStamp();
  EXPECT_TRUE(other->UpdateIfNecessary());
  EXPECT_EQ(other->GetValue(kPort), 1);
  EXPECT_GT(other->GetModificationStamp(), stamp);
  EXPECT_FALSE(other->UpdateIfNecessary());

  // Two quick rewrites are both seen (each write is a new file).
  for (sLONG v : {2, 3}) {
    mine->SetValue(kPort, v);
    ASSERT_TRUE(mine->Flush());
    EXPECT_TRUE(other->UpdateIfNecessary());
    EXPECT_EQ(other->GetValue(kPort), v);
  }
  // Update reads again, unwritten changes are lost.
  other->SetValue(kPort, 99);
  EXPECT_TRUE(other->Update());
  EXPECT_EQ(other->GetValue(kPort), 3);
}

TEST(VPreferences, DamagedFileGivesDefaultsAndAnError) {
  TempFolder tmp;
  tmp.Write("user.xml", "<preferences><web port=");
  StErrorContextInstaller errors(false, true);
  auto prefs = Prefs(tmp, "user.xml");
  EXPECT_EQ(errors.GetLastError(), VE_XML_PARSE);
  EXPECT_EQ(prefs->GetValue(kPort), 8080);
  EXPECT_FALSE(prefs->Update());
  // Without a file, preferences live in memory and flushing writes nothing.
  VRefPtr<VPreferences> memory = AdoptRef(VPreferences::Create());
  memory->SetValue(kPort, 5);
  EXPECT_TRUE(memory->Flush(true));
  EXPECT_EQ(memory->GetValue(kPort), 5);
}

TEST(VPreferences, ChangeSignalAndSubElements) {
  VRefPtr<VPreferences> prefs = AdoptRef(VPreferences::Create());
  int calls = 0;
  auto id = prefs->GetSignal_Changed().Connect([&](VPreferences* p) {
    EXPECT_EQ(p, prefs.Get());
    ++calls;
  });
  prefs->TellPrefsHaveChanged();
  prefs->GetSignal_Changed().Disconnect(id);
  prefs->TellPrefsHaveChanged();
  EXPECT_EQ(calls, 1);

  for (const char* name : {"main", "editor", "main"}) {
    VValueBag window;
    window.SetString(VString("name"), VString(name));
    window.SetString(VString("x"), VString(name) + VString("-x"));
    prefs->AddOrReplaceSubElement(VString("windows"), VString("window"), VString("name"), window);
  }
  VValueBagPtr bag(prefs->RetainBag(), true);
  const VBagArray* windows = bag->GetUniqueElement(VString("windows"))->GetElements(VString("window"));
  ASSERT_EQ(windows->GetCount(), 2);
  VString s;
  windows->GetNth(1)->GetString(VString("name"), s);
  EXPECT_EQ(s, VString("main"));
  windows->GetNth(2)->GetString(VString("name"), s);
  EXPECT_EQ(s, VString("editor"));
}

TEST(VPreferences, UserFolderFollowsXDG) {
  const char* savedXDG = std::getenv("XDG_CONFIG_HOME");
  std::string saved = savedXDG ? savedXDG : "";
  struct Case {
    const char* xdg;  // nullptr: unset
    std::string expected;
  } cases[] = {
      {"/tmp/xdg", "/tmp/xdg/Q7/"},
      {"relative/dir", std::string(std::getenv("HOME") ? std::getenv("HOME") : "") + "/.config/Q7/"},
      {nullptr, std::string(std::getenv("HOME") ? std::getenv("HOME") : "") + "/.config/Q7/"},
  };
  for (auto& c : cases) {
    if (c.xdg) ::setenv("XDG_CONFIG_HOME", c.xdg, 1);
    else ::unsetenv("XDG_CONFIG_HOME");
    VRefPtr<VFolder> folder = AdoptRef(VPreferences::RetainUserPreferencesFolder(false));
    if (!std::getenv("HOME") && !c.xdg) continue;
    ASSERT_TRUE(folder);
    VString path;
    EXPECT_EQ(folder->GetPath(path, FPS_POSIX).ToUTF8(), c.expected);
  }
  if (savedXDG) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else ::unsetenv("XDG_CONFIG_HOME");
}
