#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/files/VFile.h"
#include "platform/bedrock/files/VFolder.h"
#include "platform/bedrock/values/VLong.h"
#include "platform/markup/VBagXML.h"
#include "platform/markup/VXMLBagHandler_UniqueElement.h"

using namespace vkit;

namespace {

const VString kCData = VValueBag::CDataAttributeName();

// Texts that XML must carry unchanged: markup characters, quotes, every line end,
// tabs, blanks at the ends, non-ASCII (accents, CJK, an emoji as a surrogate pair).
const char* const kHardTexts[] = {
    "a & b < c > d",  "\"double\" and 'single'", "line\nfeed", "carriage\rreturn", "crlf\r\nend",
    "\ttab\t",        "  blanks  ",             "\xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80",
    "]]> &amp; &#38;", "",
};

VValueBagPtr RoundTrip(const VValueBag& bag, bool pretty) {
  VString xml;
  EXPECT_EQ(WriteBagToXML(bag, VString("root"), xml, pretty), VE_OK);
  VValueBagPtr back(new VValueBag, true);
  EXPECT_EQ(LoadBagFromXML(xml, VString("root"), *back), VE_OK) << xml.ToUTF8();
  // Saved as UTF-8 bytes, as a file would be, the document reads back the same.
  VValueBagPtr fromBytes(new VValueBag, true);
  EXPECT_EQ(LoadBagFromXML(std::string_view(xml.ToUTF8()), VString("root"), *fromBytes), VE_OK);
  EXPECT_TRUE(back->EqualToBag(*fromBytes));
  return back;
}

}  // namespace

TEST(VBagXML, RoundTripKeepsHardTextsExactly) {
  for (bool pretty : {false, true}) {
    for (const char* text : kHardTexts) {
      SCOPED_TRACE(std::string(pretty ? "pretty: " : "compact: ") + text);
      VValueBagPtr bag(new VValueBag, true);
      bag->SetString(VString("attr"), VString(text));
      VValueBag* leaf = bag->AddElement(VString("leaf"));
      if (*text) leaf->SetString(kCData, VString(text));  // an empty text is no text in XML
      leaf->SetString(VString("x"), VString(text));
      // Text beside child elements, and an element nested under a text.
      VValueBag* mixed = bag->AddElement(VString("mixed"));
      if (*text && std::string_view(text).find_first_not_of(" \t\r\n") != std::string_view::npos)
        mixed->SetString(kCData, VString(text));
      if (*text) mixed->AddElement(VString("child"))->SetString(kCData, VString(text));
      bag->AddElement(VString("leaf"))->SetString(VString("second"), VString("2"));
      VValueBagPtr back = RoundTrip(*bag, pretty);
      EXPECT_TRUE(back->EqualToBag(*bag));
    }
  }
}

TEST(VBagXML, DocumentHasDeclarationDoctypeAndElements) {
  VValueBagPtr bag(new VValueBag, true);
  bag->SetString(VString("name"), VString("x\"y"));
  bag->AddElement(VString("item"))->SetLong(VString("n"), 5);
  VString xml;
  ASSERT_EQ(WriteBagToXML(*bag, VString("prefs"), xml, true, VString("http://example.org/prefs.dtd")), VE_OK);
  EXPECT_EQ(xml.ToUTF8(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE prefs SYSTEM \"http://example.org/prefs.dtd\">\n"
            "<prefs name=\"x&quot;y\">\n\t<item n=\"5\"/>\n</prefs>\n");
  // Numbers come back as their texts.
  VValueBagPtr back(new VValueBag, true);
  ASSERT_EQ(LoadBagFromXML(xml, VString("prefs"), *back), VE_OK);
  sLONG n = 0;
  EXPECT_TRUE(back->GetUniqueElement(VString("item"))->GetLong(VString("n"), n));
  EXPECT_EQ(n, 5);
}

TEST(VBagXML, WritingRefusesWhatXMLCannotCarry) {
  struct Case {
    const char* name;
    VString attrName, value, root;
  } cases[] = {
      {"control character", VString("a"), VString("bell\x07"), VString("r")},
      {"nul", VString("a"), VString(std::u16string_view(u"a\0b", 3)), VString("r")},
      {"lone surrogate", VString("a"), VString(std::u16string(1, char16_t(0xD800))), VString("r")},
      {"U+FFFF", VString("a"), VString(std::u16string(1, char16_t(0xFFFF))), VString("r")},
      {"attribute name", VString("1a"), VString("v"), VString("r")},
      {"attribute name with space", VString("a b"), VString("v"), VString("r")},
      {"root name", VString("a"), VString("v"), VString("<r>")},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    VValueBagPtr bag(new VValueBag, true);
    bag->SetString(c.attrName, c.value);
    VString xml("stale");
    StErrorContextInstaller errors(false, true);
    EXPECT_EQ(WriteBagToXML(*bag, c.root, xml), VE_XML_CANNOT_WRITE);
    EXPECT_TRUE(xml.IsEmpty());
    EXPECT_EQ(errors.GetLastError(), VE_XML_CANNOT_WRITE);
  }
  VValueBagPtr bag(new VValueBag, true);
  bag->AddElement(VString("bad name"));
  VString xml;
  StErrorContextInstaller errors(false, true);
  EXPECT_EQ(WriteBagToXML(*bag, VString("r"), xml), VE_XML_CANNOT_WRITE);
  EXPECT_EQ(WriteBagToXML(VValueBag(), VString("r"), xml, true, VString("a\"b")), VE_XML_CANNOT_WRITE);
}

TEST(VBagXML, ReadingFillsTheBagFromTheNamedRootOnly) {
  VValueBagPtr bag(new VValueBag, true);
  ASSERT_EQ(LoadBagFromXML("<r a=\"1\">text<c b=\"2\"/><c/>more</r>", VString("r"), *bag), VE_OK);
  VString s;
  EXPECT_TRUE(bag->GetString(VString("a"), s));
  EXPECT_EQ(s, VString("1"));
  EXPECT_TRUE(bag->GetString(kCData, s));
  EXPECT_EQ(s, VString("textmore"));
  EXPECT_EQ(bag->GetElementsCount(VString("c")), 2);

  struct Case {
    const char* name;
    const char* xml;
  } bad[] = {
      {"another root", "<other a=\"1\"/>"},
      {"not XML", "r a=1"},
      {"unclosed", "<r><c></r>"},
      {"empty", ""},
      {"two roots", "<r/><r/>"},
  };
  for (auto& c : bad) {
    SCOPED_TRACE(c.name);
    bag->SetString(VString("stale"), VString("x"));
    StErrorContextInstaller errors(false, true);
    EXPECT_EQ(LoadBagFromXML(c.xml, VString("r"), *bag), VE_XML_PARSE);
    EXPECT_TRUE(bag->IsEmpty());
    ASSERT_NE(errors.GetContext()->GetLastError(), nullptr);
  }
  // The refusal names both roots.
  StErrorContextInstaller errors(false, true);
  LoadBagFromXML("<other/>", VString("r"), *bag);
  VString message;
  errors.GetContext()->GetLastError()->GetParameter(VString("p1"), message);
  EXPECT_NE(message.FindRaw(VString("\"other\"")), 0) << message.ToUTF8();
}

TEST(VBagXML, TooDeepDocumentsAreRefused) {
  std::string xml;
  int depth = VXMLBagHandler::kMaxDepth + 5;
  for (int i = 0; i < depth; ++i) xml += "<r>";
  for (int i = 0; i < depth; ++i) xml += "</r>";
  VValueBagPtr bag(new VValueBag, true);
  StErrorContextInstaller errors(false, true);
  EXPECT_EQ(LoadBagFromXML(std::string_view(xml), VString("r"), *bag), VE_XML_PARSE);
  EXPECT_TRUE(bag->IsEmpty());
}

TEST(VBagXML, ReadsFilesAndResolvesDTDsOnlyFromTheLocalFolder) {
  auto dir = std::filesystem::temp_directory_path() / ("q7_bagxml_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "dtd");
  std::ofstream(dir / "dtd" / "r.dtd") << "<!ELEMENT r (c*)><!ATTLIST r a CDATA #REQUIRED><!ELEMENT c EMPTY>";
  std::ofstream(dir / "doc.xml") << "<?xml version=\"1.0\"?><!DOCTYPE r SYSTEM \"http://example.org/dtd/r.dtd\">"
                                    "<r a=\"1\"><c/></r>";
  std::ofstream(dir / "bad.xml") << "<?xml version=\"1.0\"?><!DOCTYPE r SYSTEM \"http://example.org/dtd/r.dtd\">"
                                    "<r><c/></r>";
  VFolder dtdFolder(VString((dir / "dtd").string().c_str()), FPS_POSIX);
  VValueBagPtr bag(new VValueBag, true);
  EXPECT_EQ(LoadBagFromXML(VFile(VString((dir / "doc.xml").string().c_str()), FPS_POSIX), VString("r"), *bag,
                           XML_ValidateDTD, VString("http://example.org/dtd/"), &dtdFolder),
            VE_OK);
  EXPECT_EQ(bag->GetElementsCount(VString("c")), 1);
  {
    StErrorContextInstaller errors(false, true);
    EXPECT_EQ(LoadBagFromXML(VFile(VString((dir / "bad.xml").string().c_str()), FPS_POSIX), VString("r"), *bag,
                             XML_ValidateDTD, VString("http://example.org/dtd/"), &dtdFolder),
              VE_XML_PARSE);
    EXPECT_EQ(LoadBagFromXML(VFile(VString((dir / "missing.xml").string().c_str()), FPS_POSIX), VString("r"), *bag),
              VE_FILE_NOT_FOUND);
  }
  std::filesystem::remove_all(dir);
}
