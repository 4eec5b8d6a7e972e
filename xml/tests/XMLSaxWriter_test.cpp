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

TEST_F(XMLSax, WritesUTF16WithItsMark) {
  const std::string d = std::to_string(Open("u16.xml"));
  ASSERT_EQ(Run({"#858(" + d + ";\"UTF-16\")", "#853(" + d + ";\"r\")", "#855(" + d + ";\"\u00e9\")",
                 "#267(?" + d + "?)"}),
            0)
      << LastErrorText();
  const std::string bytes = Read(fFolder + "/u16.xml");
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE<\0", 4));
  EXPECT_EQ(Shell("xmllint --noout '" + fFolder + "/u16.xml' 2>&1"), "");
  EXPECT_NE(Shell("xmllint --encode UTF-8 '" + fFolder + "/u16.xml'").find("<r>\u00e9</r>"), std::string::npos);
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

namespace q7::test {
namespace {

// Commands: 1090 set options, 1096 get options, 720 parse, 863 export to a variable.
TEST_F(XMLSax, OptionsOfDocumentsAndWriters) {
  ASSERT_EQ(Run({"r:=#720(\"<a><b/></a>\")", "#1096(r;1;o1;2;o2;3;o3;4;o4;5;o5;6;o6;7;o7;8;o8)"}), 0)
      << LastErrorText();
  std::string all;
  for (const char* v : {"o1", "o2", "o3", "o4", "o5", "o6", "o7", "o8"}) all += Text(v);
  EXPECT_EQ(all, "11111121");
  ASSERT_EQ(Run({"#1090(r;4;2)", "#1096(r;4;o4)", "#863(r;x)"}), 0);
  EXPECT_EQ(Text("o4"), "2");
  EXPECT_EQ(Str("x").find('\n'), std::string::npos) << Str("x");
  EXPECT_EQ(Run({"#1090(r;9;1)"}), -9919);
  EXPECT_EQ(Run({"#1090(r;2;6)"}), -9919);
  EXPECT_EQ(Run({"#1090(\"\";7;1)", "#1096(\"\";7;e)"}), 0);
  EXPECT_EQ(Text("e"), "1");
  EXPECT_EQ(Run({"#1090(\"\";1;1)"}), -9915);
  // A SAX document: the first options command writes the declaration.
  const std::string d = std::to_string(Open("opts.xml"));
  EXPECT_EQ(Run({"#1090(?" + d + "?;8;1)"}), -9919);
  EXPECT_EQ(Run({"#1090(?99?;4;1)"}), -9915);
  ASSERT_EQ(Run({"#1090(?" + d + "?;4;2)", "#853(" + d + ";\"r\")", "#853(" + d + ";\"s\")", "#267(?" + d + "?)"}), 0)
      << LastErrorText();
  EXPECT_EQ(Read(fFolder + "/opts.xml"), "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r><s/></r>");
}

}  // namespace
}  // namespace q7::test
