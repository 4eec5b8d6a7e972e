// The DOM commands run from methods: documents parsed from files and texts and exported
// again (compared under xmllint's canonical form), parse errors with their place, bad
// references, validation verdicts beside xmllint's, and what parsing refuses to fetch.
#include <chrono>

#include "platform/bedrock/tasks/VTask.h"

#include "XMLTestSupport.h"

namespace q7::test {
namespace {

using XMLDOM = XMLCommandsTest;

// Commands: 719 parse a file, 720 parse a text or BLOB, 722 close, 723 first child,
// 862 export to a file, 863 export to a variable, 1088 document reference.

TEST_F(XMLDOM, FilesExportToTheSameCanonicalForm) {
  const std::vector<std::string> documents = {
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a xmlns=\"urn:x\" xmlns:p=\"urn:p\" p:k=\"v\"><p:b c=\"1 &amp; 2\">"
      "caf\xC3\xA9 &lt;&gt;</p:b><!-- note --><?pi some data?><c><![CDATA[x < y]]></c><e/></a>\n",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!DOCTYPE r [<!ENTITY n \"named\"><!ATTLIST r d CDATA \"dflt\">]>"
      "<r>\xE9t\xE9 &n; &#233;<s   t='q\"uote'/></r>",
      "<?xml version=\"1.0\"?><deep>" + std::string(200, ' ') + "<x>1</x>\n\t<y>2</y></deep>",
  };
  for (size_t i = 0; i < documents.size(); ++i) {
    const std::string in = Write("in" + std::to_string(i) + ".xml", documents[i]);
    const std::string out = fFolder + "/out" + std::to_string(i) + ".xml";
    // Without indentation (859, its fourth argument), the export adds no white space.
    ASSERT_EQ(Run({"r:=#719(" + Quoted(in) + ")", "ok1:=OK", "#859(r;\"UTF-8\";(1=0);(1=0))",
                   "#862(r;" + Quoted(out) + ")", "ok2:=OK", "#722(r)"}),
              0)
        << LastErrorText();
    EXPECT_EQ(Text("ok1") + Text("ok2"), "11");
    const std::string canonical = Canonical(in);
    ASSERT_FALSE(canonical.empty());
    EXPECT_EQ(Canonical(out), canonical) << documents[i] << "\n---\n" << Read(out);
    EXPECT_EQ(Shell("xmllint --noout '" + out + "' 2>&1"), "");
  }
}

TEST_F(XMLDOM, TextsAndBlobsExportToVariables) {
  ASSERT_EQ(Run({"x:=\"<?xml version='1.0' encoding='ISO-8859-1'?><a><b>t</b></a>\"", "r:=#720(x)",
                 "b:=#723(r)", "#863(b;part)", "#863(r;whole)", "#722(r)"}),
            0);
  // A text is parsed as the UTF-16 it is, whatever its declaration says; the export
  // announces the document's encoding.
  EXPECT_EQ(Str("part"), "<b>t</b>");
  EXPECT_EQ(Str("whole").rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"no\" ?>", 0), 0u)
      << Str("whole");
}

TEST_F(XMLDOM, ParseErrorsCarryTheLineAndColumnOfXmllint) {
  const std::vector<std::string> broken = {
      "<a>\n  <b>\n</a>\n",
      "<a x='1' x='2'/>",
      "<?xml version=\"1.0\"?>\n<a>\n\n   <b>&undeclared;</b></a>",
      "",
  };
  for (const std::string& text : broken) {
    const std::string path = Write("broken.xml", text);
    EXPECT_EQ(Run({"r:=#719(" + Quoted(path) + ")"}), -9935) << text;
    const std::string report = Shell("xmllint --noout '" + path + "' 2>&1");
    // xmllint: "<path>:<line>: parser error : ..."
    const size_t colon = report.find(':', path.size() + 1);
    const std::string line = report.substr(path.size() + 1, colon == std::string::npos ? 0 : colon - path.size() - 1);
    const std::string message = LastErrorText();
    EXPECT_NE(message.find("line " + line + ",column "), std::string::npos) << message << "\nxmllint: " << report;
  }
}

TEST_F(XMLDOM, BadReferencesAreRefused) {
  ASSERT_EQ(Run({"r:=#720(\"<a><b/><c/></a>\")", "b:=#723(r)"}), 0);
  const std::string r = Str("r");
  const std::string b = Str("b");
  // The identities are serial numbers: the same one with a lower-case digit is another.
  std::string lower = r;
  lower.replace(0, 16, "000000000000000a");  // skipped: the identity 0
  std::string otherNode = b;  // a node identity never registered
  otherNode.replace(16, 16, "00000000000FFFFF");
  const std::vector<std::string> refused = {
      "0000000000000000000000000000000",                 // 31 characters
      b + "0",                                            // 33
      std::string(32, '0'),                               // no node
      lower.substr(0, 16) + b.substr(16),                 // lower case: another document
      otherNode,
  };
  for (const std::string& reference : refused)
    EXPECT_EQ(Run({"n:=#723(" + Quoted(reference) + ")"}), -9926) << reference;
  // Only the root closes its document, and only once; its references then name nothing.
  EXPECT_EQ(Run({"#722(" + Quoted(b) + ")"}), -9926);
  EXPECT_EQ(Run({"#722(" + Quoted(r) + ")", "ok:=OK"}), 0);
  EXPECT_EQ(Text("ok"), "1");
  EXPECT_EQ(Run({"#722(" + Quoted(r) + ")"}), -9926);
  EXPECT_EQ(Run({"n:=#723(" + Quoted(b) + ")"}), -9926);
}

TEST_F(XMLDOM, ReferencesOfAnotherProcessAreRefused) {
  ASSERT_EQ(Run({"r:=#720(\"<a><b/></a>\")"}), 0);
  const std::string r = Str("r");
  sWORD err = 0;
  auto task = vkit::AdoptRef(new vkit::VTask("other", vkit::eTaskKindPreemptive, [&](vkit::VTask*) {
    vkit::VRefPtr<VDBLanguageContext> other = vkit::AdoptRef(fRoot->CreateContext(nullptr, nullptr, "en"));
    fDatabase->Add("Other", {"n:=#723(" + Quoted(r) + ")"});
    champvar result[1];
    BuildEmptyCV(kCV_Undefined, 0, result[0]);
    err = other->ExecuteRunnableProjectMethod(vkit::VString("Other"), 0, result);
    effcv(result[0]);
    return 0;
  }));
  ASSERT_EQ(task->Run(), vkit::VE_OK);
  ASSERT_TRUE(task->WaitForDeath(10000));
  EXPECT_EQ(err, -9926);
}

TEST_F(XMLDOM, ValidationAgreesWithXmllint) {
  Write("order.dtd", "<!ELEMENT order (line+)><!ELEMENT line (#PCDATA)><!ATTLIST line n CDATA #REQUIRED>");
  Write("order.xsd",
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"order\"><xs:complexType>"
        "<xs:sequence><xs:element name=\"line\" type=\"xs:int\" maxOccurs=\"unbounded\"/></xs:sequence>"
        "</xs:complexType></xs:element></xs:schema>");
  struct Case {
    std::string fBody;
    bool fSchema;
  };
  const std::vector<Case> cases = {
      {"<!DOCTYPE order SYSTEM \"order.dtd\"><order><line n=\"1\">x</line></order>", false},
      {"<!DOCTYPE order SYSTEM \"order.dtd\"><order><line>x</line></order>", false},
      {"<!DOCTYPE order SYSTEM \"order.dtd\"><order></order>", false},
      {"<order><line>12</line><line>3</line></order>", true},
      {"<order><line>twelve</line></order>", true},
      {"<order><item>1</item></order>", true},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string path = Write("doc" + std::to_string(i) + ".xml", cases[i].fBody);
    const std::string lint = cases[i].fSchema ? "xmllint --noout --schema '" + fFolder + "/order.xsd' '" + path + "'"
                                              : "xmllint --noout --valid '" + path + "'";
    const bool valid = std::system((lint + " >/dev/null 2>&1").c_str()) == 0;
    const std::string resource = cases[i].fSchema ? ";" + Quoted(fFolder + "/order.xsd") : "";
    const sWORD err = Run({"r:=#719(" + Quoted(path) + ";(1=1)" + resource + ")", "ok:=OK"});
    EXPECT_EQ(err == 0, valid) << cases[i].fBody << " " << LastErrorText();
    if (valid) EXPECT_EQ(Text("ok"), "1");
    if (!valid) EXPECT_EQ(err, -9935);
  }
}

TEST_F(XMLDOM, DTDsAreFetchedOverHTTPWithTheirRelativeIncludes) {
  const std::string served = fFolder + "/served";
  std::system(("mkdir -p '" + served + "'").c_str());
  std::ofstream(served + "/a.dtd") << "<!ENTITY % more SYSTEM \"b.dtd\">%more;<!ELEMENT a (b)>";
  std::ofstream(served + "/b.dtd") << "<!ELEMENT b (#PCDATA)>";
  std::ofstream(served + "/good.xml") << "<!DOCTYPE a SYSTEM \"a.dtd\"><a><b>x</b></a>";
  std::ofstream(served + "/bad.xml") << "<!DOCTYPE a SYSTEM \"a.dtd\"><a><c/></a>";
  LocalHTTPServer server(served, fFolder + "/requests.log");
  ASSERT_GT(server.GetPort(), 0);
  EXPECT_EQ(Run({"r:=#719(" + Quoted(server.URL("good.xml")) + ";(1=1))", "ok:=OK"}), 0) << LastErrorText();
  EXPECT_EQ(Text("ok"), "1");
  EXPECT_EQ(Run({"r:=#719(" + Quoted(server.URL("bad.xml")) + ";(1=1))"}), -9935);
  // A document held in memory whose DTD is on the server.
  const std::string text = "<!DOCTYPE a SYSTEM '" + server.URL("a.dtd") + "'><a><b>y</b></a>";
  EXPECT_EQ(Run({"r:=#720(" + Quoted(text) + ";(1=1))", "ok:=OK"}), 0) << LastErrorText();
  EXPECT_NE(Read(fFolder + "/requests.log").find("GET /b.dtd"), std::string::npos);
}

TEST_F(XMLDOM, ExternalEntitiesAreNotFetchedAndBombsFailFast) {
  const std::string served = fFolder + "/served";
  std::system(("mkdir -p '" + served + "'").c_str());
  std::ofstream(served + "/secret.txt") << "secret";
  LocalHTTPServer server(served, fFolder + "/requests.log");
  ASSERT_GT(server.GetPort(), 0);
  const std::string xxe = "<!DOCTYPE a [<!ENTITY e SYSTEM '" + server.URL("secret.txt") + "'>]><a>&e;</a>";
  ASSERT_EQ(Run({"r:=#720(" + Quoted(xxe) + ")", "v:=\"\"", "#731(r;v)"}), 0) << LastErrorText();
  EXPECT_EQ(Str("v"), "");
  ASSERT_EQ(Run({"r:=#720(" + Quoted(xxe) + ";(1=1))"}), 0) << LastErrorText();  // validating: still not fetched
  EXPECT_EQ(Read(fFolder + "/requests.log").find("secret"), std::string::npos);

  std::string bomb = "<!DOCTYPE b [<!ENTITY l0 'lol'>";
  for (int i = 1; i <= 9; ++i)
    bomb += "<!ENTITY l" + std::to_string(i) + " '" + [&] {
      std::string s;
      for (int k = 0; k < 10; ++k) s += "&l" + std::to_string(i - 1) + ";";
      return s;
    }() + "'>";
  bomb += "]><b>&l9;</b>";
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Run({"r:=#720(" + Quoted(bomb) + ")"}), -9935);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

}  // namespace
}  // namespace q7::test
