// The SAX writer commands: the bytes they write (byte order mark, declaration, CRLF,
// indentation, empty-element tags) checked exactly and by xmllint, and their errors.
#include "XMLTestSupport.h"
#include "commands/DocumentTable.h"

namespace q7::test {
namespace {

class XMLSax : public XMLCommandsTest {
 protected:
  // A new empty document in the process's table: its reference.
  vkit::sLONG Open(const std::string& name, vkit::FileAccess access = vkit::FA_READ_WRITE) {
    const std::string path = Write(name, "");
    vkit::VFileDesc* desc = nullptr;
    EXPECT_EQ(vkit::VFileDesc::Open(vkit::VFilePath(vkit::VString(path.c_str()), vkit::FPS_POSIX), access,
                                    vkit::FO_Default, &desc),
              vkit::VE_OK);
    auto* table = static_cast<VQ7FileManager*>(fContext->GetQ7FileManager());
    return table->AddFile(std::unique_ptr<vkit::VFileDesc>(desc));
  }
};

// Commands: 858 declaration, 851 document type, 852 comment, 853 start tag, 854 end tag,
// 855 data, 856 CDATA, 857 instruction, 921 start tag with arrays, 267 close document.

TEST_F(XMLSax, WritesTheDocumentByteForByte) {
  const std::string d = std::to_string(Open("indented.xml"));
  ASSERT_EQ(Run({"#858(" + d + ";\"UTF-8\")", "#853(" + d + ";\"root\")", "#853(" + d + ";\"item\";\"id\";7)",
                 "#855(" + d + ";\"a<b\")", "#854(" + d + ")", "#852(" + d + ";\"note\")", "#853(" + d + ";\"empty\")",
                 "#854(" + d + ")", "#856(" + d + ";\"x]]>y\")", "#857(" + d + ";\"pi data\")", "#267(?" + d + "?)"}),
            0)
      << LastErrorText();
  const std::string expected =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<root>\r\n   <item id=\"7\">a&lt;b</item>\r\n"
      "      <!--note-->\r\n   <empty/>\r\n<![CDATA[x]]]]><![CDATA[>y]]><?pi data?>\r\n</root>\r\n";
  const std::string path = fFolder + "/indented.xml";
  EXPECT_EQ(Read(path), expected);
  EXPECT_EQ(Shell("xmllint --noout '" + path + "' 2>&1"), "");

  // Without indentation: the same markup, no line ends and no indentation; attributes from
  // arrays, escaped values.
  const std::string f = std::to_string(Open("flat.xml"));
  ASSERT_EQ(Run({"#222(names;2)", "names{1}:=\"a\"", "names{2}:=\"b\"", "#222(values;2)",
                 "values{1}:=\"1&2\"", "values{2}:=\"'q'\"", "#858(" + f + ";\"ISO-8859-1\";(1=1);(1=0))",
                 "#921(" + f + ";\"r\";names;values)", "#855(" + f + ";\"caf\u00e9 \u20ac\")", "#267(?" + f + "?)"}),
            0)
      << LastErrorText();
  EXPECT_EQ(Read(fFolder + "/flat.xml"),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?><r a=\"1&amp;2\" b=\"&apos;q&apos;\">"
            "caf\xE9 &#8364;</r>");
  EXPECT_EQ(Shell("xmllint --noout '" + fFolder + "/flat.xml' 2>&1"), "");
}

TEST_F(XMLSax, ErrorsAndFailedWrites) {
  const std::string d = std::to_string(Open("a.xml"));
  EXPECT_EQ(Run({"#853(99;\"r\")"}), -9915);
  EXPECT_EQ(Run({"#858(" + d + ";\"no-such-encoding\")"}), -9919);
  ASSERT_EQ(Run({"#853(" + d + ";\"r\")"}), 0);
  EXPECT_EQ(Run({"#858(" + d + ";\"UTF-8\")"}), -9921);
  EXPECT_EQ(Run({"#853(" + d + ";\"1r\")"}), -9918);
  EXPECT_EQ(Run({"#853(" + d + ";\"s\";\"bad name\";1)"}), -9923);
  ASSERT_EQ(Run({"#854(" + d + ")", "a:=OK", "#854(" + d + ")", "b:=OK", "#854(" + d + ")", "c:=OK"}), 0);
  EXPECT_EQ(Text("a") + Text("b") + Text("c"), "110");  // s, r, then nothing open
  // A document that cannot be written: OK 0.
  const std::string r = std::to_string(Open("readonly.xml", vkit::FA_READ));
  EXPECT_NE(Run({"#853(" + r + ";\"r\")"}), 0);  // the file's own error
  EXPECT_EQ(Text("OK"), "0");
  EXPECT_EQ(Read(fFolder + "/readonly.xml"), "");
}

}  // namespace
}  // namespace q7::test
