// The DOM building and changing commands: a built document against an expected file
// under xmllint's canonical form, and the references of removed and moved nodes.
#include "XMLTestSupport.h"

namespace q7::test {
namespace {

using XMLBuild = XMLCommandsTest;

// Commands: 861 new document, 865 new element, 866 attributes, 868 value, 869 remove,
// 1080 child node, 1082 append a copy or move, 1083 insert, 1084 remove attribute,
// 862 export to a file, 723 first child, 1010 find by identifier, 1053 root.

TEST_F(XMLBuild, BuiltDocumentsMatchTheExpectedFile) {
  const std::string out = fFolder + "/built.xml";
  ASSERT_EQ(Run({"r:=#861(\"order\";\"urn:o\";\"n\";2)", "i:=#865(r;\"item\";\"sku\";\"a1\")", "#866(i;\"qty\";3)",
                 "#868(i;\"first\")", "#868(r;\"order/note/text\";\"deep\")", "c:=#1080(r;2;\"made here\")",
                 "f:=#1080(r;11;\"<a>1</a><b>2</b>\")", "k:=#1082(r;i)", "#1084(k;\"sku\")", "x:=#1083(r;k;1)",
                 "#869(x)", "#862(r;" + Quoted(out) + ")"}),
            0)
      << LastErrorText();
  const std::string expected = Write(
      "expected.xml",
      "<order xmlns='urn:o' n='2'>\n  <item sku='a1' qty='3'>first</item>\n  <note><text>deep</text></note>\n"
      "  <!--made here--><a>1</a><b>2</b>\n  <item qty='3'>first</item>\n</order>");
  // Indentation is white space the export adds: compared without it.
  const std::string strip = " | tr -d ' \\n'";
  EXPECT_EQ(Shell("xmllint --c14n '" + out + "'" + strip), Shell("xmllint --c14n '" + expected + "'" + strip))
      << Read(out);
}

TEST_F(XMLBuild, RemovedNodesLoseTheirReferences) {
  ASSERT_EQ(Run({"r:=#861(\"a\")", "b:=#865(r;\"b\";\"id\";\"k\")", "c:=#865(b;\"c\")", "d:=#865(r;\"d\")",
                 "found:=#1010(r;\"k\")", "#869(b)", "gone:=#1010(r;\"k\")", "goneOK:=OK", "first:=#723(r)"}),
            0)
      << LastErrorText();
  EXPECT_EQ(Str("found"), Str("b"));
  EXPECT_EQ(Str("gone"), std::string(32, '0'));
  EXPECT_EQ(Text("goneOK"), "0");
  EXPECT_EQ(Str("first"), Str("d"));  // its former sibling keeps its reference
  EXPECT_EQ(Run({"n:=#723(b)"}), -9926);
  EXPECT_EQ(Run({"n:=#723(c)"}), -9926);  // descendants go with it
  // Removing the document element leaves a document without one.
  ASSERT_EQ(Run({"#869(r)", "root:=#1053(d)"}), -9926);  // d went with it
}

TEST_F(XMLBuild, MovesBetweenDocumentsInvalidateTheSource) {
  ASSERT_EQ(Run({"a:=#861(\"a\")", "b:=#861(\"b\")", "s:=#865(a;\"s\")", "copy:=#1082(b;s)", "sameDoc:=#723(a)",
                 "moved:=#1082(b;s;1)"}),
            0);
  EXPECT_EQ(Str("sameDoc"), Str("s"));  // a copy leaves the source in place
  EXPECT_NE(Str("moved"), Str("s"));
  EXPECT_EQ(Run({"n:=#723(s)"}), -9926);
  EXPECT_EQ(Run({"n:=#1082(s;b)"}), -9926);
  // An element cannot move inside itself.
  ASSERT_EQ(Run({"p:=#865(b;\"p\")", "q:=#865(p;\"q\")"}), 0);
  EXPECT_EQ(Run({"n:=#1082(q;p;1)"}), -9760);
}

TEST_F(XMLBuild, ErrorsOfTheBuildingCommands) {
  ASSERT_EQ(Run({"r:=#861(\"a\")"}), 0);
  const std::vector<std::pair<std::string, sWORD>> cases = {
      {"n:=#861(\"1a\")", -9918},      {"n:=#865(r;\"a[0]\")", -9918},
      {"#866(r;\"x\";1;\"y\")", -9922}, {"#866(r;\"\";1)", -9923},
      {"n:=#1080(r;3;\"target\")", -9760}, {"n:=#1080(r;4;\"x\")", -9760},
      {"n:=#1080(r;10;\"html other\")", -9760}, {"#1084(r;\"missing\")", -9930},
  };
  for (const auto& [line, error] : cases) EXPECT_EQ(Run({line}), error) << line;
  ASSERT_EQ(Run({"n:=#861(\"a\")", "t:=#1080(n;10;\"a SYSTEM\")", "d:=#1088(n)", "m:=#1080(d;2;\"first\")"}), 0)
      << LastErrorText();
}

}  // namespace
}  // namespace q7::test

#include "xml/dom/BagBridges.h"
#include "xml/state/VXMLMgr.h"

namespace q7::test {
namespace {

TEST_F(XMLBuild, BagsToAndFromElements) {
  ASSERT_EQ(Run({"r:=#720(\"<a k='1'><s x='2'>t</s><i/></a>\")", "s:=#723(r)"}), 0);
  VXMLMgr* state = static_cast<VXMLMgr*>(fContext->GetXMLManager());
  std::unique_ptr<vkit::VValueBag> bag = CreateBagFromDOMNode(vkit::VString(Str("r").c_str()), state);
  ASSERT_TRUE(bag);
  vkit::VString k;
  EXPECT_TRUE(bag->GetString(vkit::VString("k"), k));
  EXPECT_EQ(k.ToUTF8(), "1");
  EXPECT_FALSE(CreateBagFromDOMNode(vkit::VString(std::string(32, '0').c_str()), state));
  // Written back into s: s's children go (and their references), its attribute stays.
  ASSERT_TRUE(WriteBagToDOMNode(vkit::VString(Str("s").c_str()), bag.get(), state));
  ASSERT_EQ(Run({"#1090(r;4;2)", "#863(r;x)"}), 0);
  EXPECT_NE(Str("x").find("<s k=\"1\" x=\"2\"><s x=\"2\">t</s><i/></s>"), std::string::npos) << Str("x");
  ASSERT_TRUE(WriteBagToDOMNode(vkit::VString(Str("s").c_str()), nullptr, state));
  ASSERT_EQ(Run({"#863(s;y)"}), 0);
  EXPECT_EQ(Str("y"), "<s k=\"1\" x=\"2\"/>");
}

}  // namespace
}  // namespace q7::test

#include "platform/markup/VXercesDomAccess.h"
#include "xml/dom/NodeReference.h"

namespace q7::test {
namespace {

TEST_F(XMLBuild, AHandedOverDocumentNamesNothingAnyMore) {
  ASSERT_EQ(Run({"r:=#861(\"a\")", "b:=#865(r;\"b\")"}), 0);
  VXMLMgr* state = static_cast<VXMLMgr*>(fContext->GetXMLManager());
  XMLQ7Doc* doc = nullptr;
  ASSERT_TRUE(ExtractNodeInfoFromReference(vkit::VString(Str("r").c_str()), state, true, &doc, nullptr));
  XDoc taken = doc->ForgetDocument();
  ASSERT_TRUE(taken);
  EXPECT_EQ(Run({"n:=#723(b)"}), -9926);
  state->UnRegisterDOM(doc);
  EXPECT_EQ(Run({"#722(r)"}), -9926);
  vkit::GetXercesDom()->fReleaseDocument(taken);  // the taker's to free
}

}  // namespace
}  // namespace q7::test
