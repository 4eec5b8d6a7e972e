#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "TempFolder.h"
#include "platform/application/VApplicationErrors.h"
#include "platform/application/VLocalizationManager.h"
#include "platform/bedrock/errors/VErrorContext.h"

using namespace vkit;

namespace {

VFolder Fixtures() { return VFolder(VString(Q7_TEST_DATA_DIR "/loc"), FPS_POSIX); }

VRefPtr<VLocalizationManager> Manager(DialectCode dialect) {
  VRefPtr<VLocalizationManager> m(new VLocalizationManager(dialect), true);
  VFolder folder = Fixtures();
  EXPECT_EQ(m->LoadDefaultLocalizationFolders(folder), VE_OK);
  return m;
}

std::string Key(const VLocalizationManager& m, const char* key) {
  VString s;
  return m.LocalizeStringWithKey(VString(key), s) ? s.ToUTF8() : "<none>";
}

std::string Item(const VLocalizationManager& m, sLONG list, sLONG index) {
  VString s;
  return m.LocalizeStrSharpCode(list, index, s) ? s.ToUTF8() : "<none>";
}

}  // namespace

TEST(VLocalizationManager, FallsBackFromDialectToLanguageToEnglish) {
  struct Case {
    DialectCode dialect;
    const char *hello, *bye, *english;
  } cases[] = {
      {0xC0C, "All\xC3\xB4", "Au revoir", "Only in English & <plain>"},  // fr-CA: own, then fr, then en
      {0x40C, "Bonjour", "Au revoir", "Only in English & <plain>"},      // fr-FR: no own folder, fr, en
      {0x407, "Hello", "Goodbye", "Only in English & <plain>"},          // German: English only
      {0x809, "Hello", "Goodbye", "Only in English & <plain>"},          // en-GB: en
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.dialect);
    auto m = Manager(c.dialect);
    EXPECT_EQ(Key(*m, "Hello"), c.hello);
    EXPECT_EQ(Key(*m, "Bye"), c.bye);
    EXPECT_EQ(Key(*m, "OnlyEnglish"), c.english);
    EXPECT_EQ(Key(*m, "Missing"), "<none>");
  }
}

TEST(VLocalizationManager, ReferencesNeedThePrefixAndAKey) {
  auto m = Manager(0xC0C);
  struct Case {
    const char* text;
    bool found;
    const char* result;
  } cases[] = {
      {":xliff:Hello", true, "All\xC3\xB4"},
      {":XLIFF:Bye", true, "Au revoir"},
      {":xliff:", false, ":xliff:"},
      {":xliff:Missing", false, ":xliff:Missing"},
      {"Hello", false, "Hello"},
  };
  for (auto& c : cases) {
    VString out("stale");
    EXPECT_EQ(m->LocalizeString(VString(c.text), out), c.found) << c.text;
    EXPECT_EQ(out.ToUTF8(), c.result);
  }
}

TEST(VLocalizationManager, StringListsByNumberAndIndex) {
  auto m = Manager(0xC0C);
  EXPECT_EQ(Item(*m, 170, 1), "Premier");
  EXPECT_EQ(Item(*m, 170, 2), "Second");  // missing in French: English
  EXPECT_EQ(Item(*m, 170, 3), "Third");   // empty French target: its source
  EXPECT_EQ(Item(*m, 170, 4), "<none>");
  EXPECT_EQ(Item(*m, 171, 1), "<none>");
  VString untouched("kept");
  EXPECT_FALSE(m->LocalizeStrSharpCode(170, 0, untouched));
  EXPECT_EQ(untouched, VString("kept"));

  std::vector<VString> items;
  EXPECT_TRUE(m->LocalizeGroupOfStringsWithAStrSharpID(170, items));
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0], VString("Premier"));
  EXPECT_EQ(items[1], VString("Second"));
  EXPECT_FALSE(m->LocalizeGroupOfStringsWithAStrSharpID(999, items));
  EXPECT_TRUE(items.empty());

  EXPECT_TRUE(m->GetOrderedStringsOfGroup(VString("Colors"), items));
  EXPECT_EQ(items, (std::vector<VString>{VString("Rouge"), VString("Vert")}));
}

TEST(VLocalizationManager, GroupBagsByRestypeKeepTheirAttributesAndUnits) {
  auto m = Manager(0x40C);
  std::vector<VRefPtr<VValueBag>> bags;
  m->RetainGroupBagsByRestype(VString("x-Q7K#"), bags);
  ASSERT_EQ(bags.size(), 1u);
  VString s;
  EXPECT_TRUE(bags[0]->GetString(VString("qx:groupID"), s));
  EXPECT_EQ(s, VString("15001"));
  VValueBag* unit = bags[0]->GetUniqueElement(VString("trans-unit"));
  ASSERT_NE(unit, nullptr);
  EXPECT_TRUE(unit->GetString(VString("qx:value"), s));
  EXPECT_EQ(s, VString("1"));
  EXPECT_TRUE(unit->GetUniqueElement(VString("target"))->GetString(VValueBag::CDataAttributeName(), s));
  EXPECT_EQ(s, VString("One"));
}

TEST(VLocalizationManager, MalformedXLIFFIsRejectedWithoutLoadingAnything) {
  const char* head = "<xliff version=\"1.2\"><file original=\"f\" source-language=\"en\" datatype=\"plaintext\"><body>";
  const char* tail = "</body></file></xliff>";
  struct Case {
    const char* name;
    std::string xml;
  } cases[] = {
      {"not XML", "<xliff><file>"},
      {"another root", "<resources/>"},
      {"no file", "<xliff version=\"1.2\"/>"},
      {"no body", "<xliff version=\"1.2\"><file original=\"f\"/></xliff>"},
      {"list not numbered", std::string(head) + "<group restype=\"x-STR#\" resname=\"abc\"/>" + tail},
      {"index not a number",
       std::string(head) + "<group restype=\"x-STR#\" resname=\"5\"><trans-unit id=\"a\" resname=\"x\"><source>s</source></trans-unit></group>" + tail},
      {"index 0",
       std::string(head) + "<group restype=\"x-STR#\" resname=\"5\"><trans-unit id=\"a\" resname=\"0\"><source>s</source></trans-unit></group>" + tail},
      {"no source", std::string(head) + "<trans-unit id=\"a\" resname=\"K\"><target>t</target></trans-unit>" + tail},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    VLocalizationTable table;
    StErrorContextInstaller errors(false, true);
    EXPECT_EQ(table.LoadXLIFF(c.xml, VString("test.xlf")), VE_LOCALIZATION_BAD_XLIFF);
    VString s;
    EXPECT_FALSE(table.GetString(VString("K"), s));
    VString message;
    errors.GetContext()->GetLastError()->GetParameter(VString("p1"), message);
    EXPECT_EQ(message, VString("test.xlf"));
  }
  // In a language folder, a bad file is left out and reported; the others load.
  TempFolder tmp;
  tmp.Write("en.lproj/a.xlf", std::string(head) + "<trans-unit id=\"1\" resname=\"K\"><source>k</source></trans-unit>" + tail);
  tmp.Write("en.lproj/b.xlf", "<xliff>");
  VRefPtr<VLocalizationManager> m(new VLocalizationManager(0x409), true);
  StErrorContextInstaller errors(false, true);
  VFolder folder = tmp.Folder();
  EXPECT_EQ(m->LoadDefaultLocalizationFolders(folder), VE_LOCALIZATION_BAD_XLIFF);
  EXPECT_EQ(Key(*m, "K"), "k");
  // A folder without any language folder loads nothing.
  VFolder empty = tmp.Folder("en.lproj");
  EXPECT_EQ(VRefPtr<VLocalizationManager>(new VLocalizationManager(0x409), true)->LoadDefaultLocalizationFolders(empty),
            VE_FOLDER_NOT_FOUND);
}

TEST(VLocalizationManager, FilesGivenOneByOneComeFirstAndChangesReload) {
  TempFolder tmp;
  auto unit = [](const char* key, const char* text) {
    return std::string("<xliff version=\"1.2\"><file original=\"f\"><body><trans-unit id=\"1\" resname=\"") + key +
           "\"><source>" + text + "</source></trans-unit></body></file></xliff>";
  };
  tmp.Write("res/en.lproj/a.xlf", unit("K", "from folder"));
  tmp.Write("extra.xlf", unit("K", "from file"));
  VRefPtr<VLocalizationManager> m(new VLocalizationManager(0x409), true);
  VFolder folder = tmp.Folder("res");
  ASSERT_EQ(m->LoadDefaultLocalizationFolders(folder), VE_OK);
  EXPECT_EQ(Key(*m, "K"), "from folder");
  VFile extra = tmp.File("extra.xlf");
  ASSERT_EQ(m->LoadFile(extra), VE_OK);
  EXPECT_EQ(Key(*m, "K"), "from file");

  EXPECT_TRUE(m->UpdateIfNeeded());  // nothing changed
  tmp.Write("extra.xlf", unit("K", "changed"));
  tmp.Write("res/fr.lproj/ignored.xlf", unit("K", "not English"));
  tmp.Write("res/en.lproj/b.xlf", unit("New", "added"));
  EXPECT_TRUE(m->UpdateIfNeeded());
  EXPECT_EQ(Key(*m, "K"), "changed");
  EXPECT_EQ(Key(*m, "New"), "added");
  // Lookups stay safe while another thread reloads.
  std::thread reader([&] {
    for (int i = 0; i < 200; ++i) EXPECT_NE(Key(*m, "New"), "<none>");
  });
  for (int i = 0; i < 20; ++i) {
    tmp.Write("res/en.lproj/b.xlf", unit("New", i % 2 ? "odd" : "even"));
    m->UpdateIfNeeded();
  }
  reader.join();
}

