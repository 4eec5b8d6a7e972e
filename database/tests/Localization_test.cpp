// The localization manager over ".lproj" trees written at test time (checked with xmllint):
// keys, string-list references, form-object paths, the legacy chain behind the XLIFF
// files, the second dialect, and the choice of a database's language.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "database/VQ7StructureDatabase.h"
#include "database/VQ7XLIFFLocalizationManager.h"
#include "database/resources/VResourceChain.h"
#include "database/tests/ResourceTestSupport.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7::test {

using namespace vkit;
namespace fs = std::filesystem;

namespace {

constexpr DialectCode kFrench = 0x040C;

struct Unit {
  const char* fName;
  const char* fText;
};

void WriteXLIFF(const std::string& path, const std::string& language, const std::vector<Unit>& units,
                const std::vector<std::pair<int, std::vector<Unit>>>& lists) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
      << "<file original=\"Main\" source-language=\"en\" target-language=\"" << language
      << "\" datatype=\"plaintext\"><body>\n";
  int id = 0;
  for (const Unit& u : units)
    out << "<trans-unit id=\"u" << ++id << "\" resname=\"" << u.fName << "\"><source>" << u.fText << "</source><target>"
        << u.fText << "</target></trans-unit>\n";
  for (const auto& [list, items] : lists) {
    out << "<group restype=\"x-STR#\" resname=\"" << list << "\">\n";
    for (const Unit& u : items)
      out << "<trans-unit id=\"s" << ++id << "\" resname=\"" << u.fName << "\"><source>" << u.fText
          << "</source><target>" << u.fText << "</target></trans-unit>\n";
    out << "</group>\n";
  }
  out << "</body></file></xliff>\n";
  out.close();
  int status = 0;
  RunCommand("xmllint --noout '" + path + "' 2>&1", &status);
  EXPECT_EQ(0, status) << path;
}

VFolder Folder(const std::string& path) { return VFolder(VString((path + "/").c_str()), FPS_POSIX); }

// Sets LANGUAGE and LANG for the scope.
class StUserLanguages {
 public:
  StUserLanguages(const char* language, const char* lang) {
    Keep("LANGUAGE", fLanguage);
    Keep("LANG", fLang);
    Set("LANGUAGE", language);
    Set("LANG", lang);
  }
  ~StUserLanguages() {
    Set("LANGUAGE", fLanguage.first ? fLanguage.second.c_str() : nullptr);
    Set("LANG", fLang.first ? fLang.second.c_str() : nullptr);
  }

 private:
  static void Keep(const char* name, std::pair<bool, std::string>& into) {
    const char* v = getenv(name);
    into = {v != nullptr, v ? v : ""};
  }
  static void Set(const char* name, const char* value) {
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  std::pair<bool, std::string> fLanguage, fLang;
};

class Localization : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteXLIFF(fFolder / "Resources/en.lproj/main.xlf", "en",
               {{"Hello", "Hello"}, {"Only_english", "English only"},
                {"Customers#}[{@Input#}[{@Button1", "Table form button"},
                {"[ProjectForm]#}[{@Dialog#}[{@OK", "Project form OK"}},
               {{12, {{"1", "one"}, {"2", "two"}, {"3", "three"}}}});
    WriteXLIFF(fFolder / "Resources/fr.lproj/main.xlf", "fr", {{"Hello", "Bonjour"}},
               {{12, {{"1", "un"}, {"2", "deux"}, {"3", "trois"}}}});
    fs::create_directories(fFolder / "Resources/Images");
    int status = 0;
    RunCommand("python3 '" Q7_TEST_DATA_DIR "/make_classic_resfile.py' '" + (fFolder / "legacy.rsrc") + "' second",
               &status);
    ASSERT_EQ(0, status);
    fRef = VMacResourceMgr::Get().OpenResFile(fFolder / "legacy.rsrc");
    ASSERT_GT(fRef, 0);
    fChain = AdoptRef(new VResourceChain);
    fChain->AddRef(fRef, true);
    const VFolder resources = Folder(fFolder / "Resources");
    fManager = AdoptRef(VQ7XLIFFLocalizationManager::Create(fChain.Get(), DC_ENGLISH_US, &resources));
    ASSERT_TRUE(fManager);
  }
  std::string Localize(const char* text, const std::vector<VString>* path = nullptr,
                       const VQ7XLIFFLocalizationManager::VariableReader* variables = nullptr, bool* found = nullptr) {
    VString out;
    const bool ok = fManager->LocalizeString(VString(text), path, variables, out);
    if (found) *found = ok;
    return out.ToUTF8();
  }

  TempFolder fFolder;
  sWORD fRef = -1;
  VRefPtr<VResourceChain> fChain;
  VRefPtr<VQ7XLIFFLocalizationManager> fManager;
};

}  // namespace

TEST_F(Localization, KeysListsAndObjectPaths) {
  bool found = false;
  EXPECT_EQ("Hello", Localize(":xliff:Hello", nullptr, nullptr, &found));
  EXPECT_TRUE(found);
  EXPECT_EQ("Hello", Localize(":XLIFF:Hello"));  // the prefix without regard to case
  EXPECT_EQ(":xliff:", Localize(":xliff:", nullptr, nullptr, &found));  // the prefix alone is no key
  EXPECT_FALSE(found);
  EXPECT_EQ(":xliff:Missing", Localize(":xliff:Missing", nullptr, nullptr, &found));
  EXPECT_FALSE(found);
  EXPECT_EQ("three", Localize(": 12 , 3"));
  EXPECT_EQ(":12,9", Localize(":12,9", nullptr, nullptr, &found));  // settled as a list reference
  EXPECT_FALSE(found);
  EXPECT_EQ(":0,3", Localize(":0,3"));  // not a list reference, and no key either
  // Numbers read from variables of the calling context; without one they read 0.
  const VQ7XLIFFLocalizationManager::VariableReader variables = [](const VString& name) {
    return name == VString("list") ? 12 : name == VString("item") ? 2 : 0;
  };
  EXPECT_EQ("two", Localize(":\u25CAlist,<>item", nullptr, &variables));
  EXPECT_EQ(":\u25CAlist,\u25CAitem", Localize(":\u25CAlist,\u25CAitem"));
  // Form-object paths: object, form and table.
  const std::vector<VString> tableObject = {VString("Button1"), VString("Input"), VString("Customers")};
  const std::vector<VString> projectObject = {VString("OK"), VString("Dialog")};
  const std::vector<VString> emptyForm = {VString("OK"), VString()};
  EXPECT_EQ("Table form button", Localize("label", &tableObject));
  EXPECT_EQ("Project form OK", Localize("label", &projectObject));
  EXPECT_EQ("label", Localize("label", &emptyForm, nullptr, &found));
  EXPECT_FALSE(found);
}

TEST_F(Localization, LegacyListsSecondDialectAndFiles) {
  // A list the XLIFF files lack comes from the chain's 'STR#' resources.
  VString text("unchanged");
  EXPECT_TRUE(fManager->LocalizeStrSharpCode(12, 4, text));  // XLIFF list 12 has no item 4
  EXPECT_EQ(VString("cuatro"), text);
  EXPECT_FALSE(fManager->LocalizeStrSharpCode(12, 9, text));
  EXPECT_TRUE(text.IsEmpty());
  std::vector<VString> items;
  EXPECT_TRUE(fManager->GetOrderedStringsOfGroup(12, items));
  EXPECT_EQ(4u, items.size());
  EXPECT_FALSE(fManager->GetOrderedStringsOfGroup(77, items));
  EXPECT_TRUE(items.empty());

  // A second dialect is consulted first; back to the primary drops it.
  EXPECT_TRUE(fManager->SetDialect(kFrench));
  EXPECT_EQ(kFrench, fManager->GetDialect());
  EXPECT_EQ("Bonjour", Localize(":xliff:Hello"));
  EXPECT_EQ("English only", Localize(":xliff:Only_english"));
  EXPECT_EQ("trois", Localize(":12,3"));
  // Without a folder there is nothing to load: the choice stays.
  VRefPtr<VQ7XLIFFLocalizationManager> bare = AdoptRef(VQ7XLIFFLocalizationManager::Create(fChain.Get(), DC_ENGLISH_US, nullptr));
  EXPECT_FALSE(bare->SetDialect(kFrench));
  EXPECT_EQ(DC_ENGLISH_US, bare->GetDialect());
  EXPECT_EQ(VString("tres"), [&] {
    VString out;
    bare->LocalizeStrSharpCode(12, 3, out);
    return out;
  }());
  VRefPtr<VQ7XLIFFLocalizationManager> same = AdoptRef(fManager->RetainLocalizationManagerForDialect(DC_ENGLISH_US));
  EXPECT_EQ(fManager.Get(), same.Get());
  VRefPtr<VQ7XLIFFLocalizationManager> other = AdoptRef(fManager->RetainLocalizationManagerForDialect(kFrench));
  ASSERT_TRUE(other && other.Get() != fManager.Get());
  EXPECT_EQ(kFrench, other->GetPrimaryDialect());
  EXPECT_TRUE(fManager->SetDialect(DC_ENGLISH_US));
  EXPECT_EQ(DC_ENGLISH_US, fManager->GetDialect());
  EXPECT_EQ("Hello", Localize(":xliff:Hello"));

  EXPECT_EQ(VString((fFolder / "Resources/en.lproj/main.xlf").c_str()),
            fManager->GetLocalizationFile(VString("main.xlf")).GetPosixPath());
  EXPECT_FALSE(fManager->GetLocalizationFile(VString("none.xlf")).IsValid());
  EXPECT_FALSE(VRefPtr<VQ7XLIFFLocalizationManager>(
      AdoptRef(VQ7XLIFFLocalizationManager::Create(nullptr, VQ7XLIFFLocalizationManager::kNoDialect, nullptr))));
}

TEST_F(Localization, ApplicationTextsShowWhatIsMissing) {
  VQ7LocalizationManager::SetApplicationManager(fManager.Get());
  VString text("something");
  LocalizeQ7String(VString("Missing_key"), text);
  EXPECT_EQ(VString(":xliff:Missing_key"), text);
  LocalizeQ7String(VString("Hello"), text);
  EXPECT_EQ(VString("Hello"), text);
  VString list;
  LocalizeQ7String(7, 2, list);
  EXPECT_EQ(VString("STR# 7,2"), list);
  VQ7LocalizationManager::SetApplicationManager(nullptr);

  VString formatted("Hello {name}!");
  FormatLocalizedParameter(formatted, "name", VString("Ann"));
  EXPECT_EQ(VString("Hello Ann!"), formatted);
  FormatLocalizedParameter(formatted, nullptr, VString("x"));
  EXPECT_EQ(VString("Hello Ann!"), formatted);
}

TEST_F(Localization, DatabaseLanguage) {
  DialectCode d = 0;
  const VFolder resources = Folder(fFolder / "Resources");
  {
    StUserLanguages user("en_US:fr_FR", "en_US.UTF-8");
    EXPECT_TRUE(VQ7XLIFFLocalizationManager::DetectDatabaseLanguage(&resources, kFrench, &d));
    EXPECT_EQ(kFrench, d);  // asked for and present
    EXPECT_TRUE(VQ7XLIFFLocalizationManager::DetectDatabaseLanguage(&resources, 0x0411, &d));
    EXPECT_EQ(DC_ENGLISH_US, d);  // asked for but absent: the first system language present
  }
  // A folder whose only language folder is French, with system languages English then French.
  fs::create_directories(fFolder / "French/fr.lproj");
  const VFolder french = Folder(fFolder / "French");
  {
    StUserLanguages user("en_US:fr_FR", nullptr);
    EXPECT_TRUE(VQ7XLIFFLocalizationManager::DetectDatabaseLanguage(&french, VQ7XLIFFLocalizationManager::kNoDialect, &d));
    EXPECT_EQ(kFrench, d);
  }
  // No system language fits: any language of the folder.
  {
    StUserLanguages user("ja_JP", nullptr);
    EXPECT_TRUE(VQ7XLIFFLocalizationManager::DetectDatabaseLanguage(&french, VQ7XLIFFLocalizationManager::kNoDialect, &d));
    EXPECT_EQ(kFrench, d);
  }
  // A folder without language folders takes the first system language, or English.
  fs::create_directories(fFolder / "Plain/Images");
  const VFolder plain = Folder(fFolder / "Plain");
  {
    StUserLanguages user("fr_FR:en_US", nullptr);
    EXPECT_TRUE(VQ7XLIFFLocalizationManager::DetectDatabaseLanguage(&plain, VQ7XLIFFLocalizationManager::kNoDialect, &d));
    EXPECT_EQ(kFrench, d);
  }
  {
    StUserLanguages user(nullptr, "C");
    EXPECT_TRUE(VQ7XLIFFLocalizationManager::DetectDatabaseLanguage(&plain, VQ7XLIFFLocalizationManager::kNoDialect, &d));
    EXPECT_EQ(DC_ENGLISH_US, d);
    EXPECT_TRUE(VQ7XLIFFLocalizationManager::DetectDatabaseLanguage(nullptr, 0x0411, &d));
    EXPECT_EQ(0x0411u, d);
  }
  // The application's language among its own localizations.
  {
    StUserLanguages user("ja_JP:fr_FR", nullptr);
    EXPECT_TRUE(VQ7XLIFFLocalizationManager::DetectApplicationLanguage(&d, &resources));
    EXPECT_EQ(kFrench, d);
    EXPECT_FALSE(VQ7XLIFFLocalizationManager::DetectApplicationLanguage(&d, &plain));
    EXPECT_EQ(0xFFFFFFFEu, d);
  }
  {
    StUserLanguages user("ja_JP", nullptr);
    EXPECT_TRUE(VQ7XLIFFLocalizationManager::DetectApplicationLanguage(&d, &french));
    EXPECT_EQ(DC_ENGLISH_US, d);  // none the user prefers: English
  }
  // A folder whose language folders name no language at all.
  fs::create_directories(fFolder / "Odd/zz-nonsense.lproj");
  const VFolder odd = Folder(fFolder / "Odd");
  StUserLanguages user("fr_FR", nullptr);
  EXPECT_FALSE(VQ7XLIFFLocalizationManager::DetectDatabaseLanguage(&odd, VQ7XLIFFLocalizationManager::kNoDialect, &d));
  EXPECT_EQ(DC_ENGLISH_US, d);
}

}  // namespace q7::test

namespace q7::test {

TEST_F(Localization, CommonFileOfDatabases) {
  WriteXLIFF(fFolder / "App/fr.lproj/Commonfr.xlf", "fr", {{"Common_key", "commun"}}, {});
  WriteXLIFF(fFolder / "App/en.lproj/Commonen-US.xlf", "en", {{"Common_key", "common"}}, {});
  const VFilePath app(VString((fFolder / "App/").c_str()), FPS_POSIX);
  const VFilePath resources(VString((fFolder / "Resources/").c_str()), FPS_POSIX);
  VQ7StructureDatabase db(EDatabaseKind::Application, VString("app.Q7B"), nullptr, nullptr);
  struct Case {
    DialectCode fDialect;
    const char* fUser;
    const char* fExpected;
  };
  const Case cases[] = {
      {kFrench, "en_US", "commun"},       // the dialect's own folder
      {0x0411, "fr_FR", "commun"},        // none for it: the database folder's language
      {0x0411, "ja_JP", "common"},        // nor for that: English, by its RFC code
  };
  for (const Case& c : cases) {
    StUserLanguages user(c.fUser, nullptr);
    VRefPtr<VQ7XLIFFLocalizationManager> m = AdoptRef(VQ7XLIFFLocalizationManager::Create(nullptr, c.fDialect, nullptr));
    db._LoadCommonLocalizationFile(m.Get(), c.fDialect, app, resources);
    VString text;
    EXPECT_TRUE(m->LocalizeStringWithKey(VString("Common_key"), text)) << c.fUser;
    EXPECT_EQ(c.fExpected, text.ToUTF8());
  }
  db._LoadCommonLocalizationFile(nullptr, kFrench, app, resources);  // no manager: nothing
}

}  // namespace q7::test
