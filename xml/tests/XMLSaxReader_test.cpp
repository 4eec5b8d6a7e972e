// The SAX reader commands: the events of a set of files, read node by node by a method,
// against those of Python's xml.sax with namespaces off; the node kinds of the edge cases.
#include "XMLTestSupport.h"
#include "commands/DocumentTable.h"

namespace q7::test {
namespace {

class XMLSaxReader : public XMLCommandsTest {
 protected:
  vkit::sLONG OpenForReading(const std::string& path) {
    vkit::VFileDesc* desc = nullptr;
    EXPECT_EQ(vkit::VFileDesc::Open(vkit::VFilePath(vkit::VString(path.c_str()), vkit::FPS_POSIX), vkit::FA_READ,
                                    vkit::FO_Default, &desc),
              vkit::VE_OK);
    return static_cast<VQ7FileManager*>(fContext->GetQ7FileManager())->AddFile(std::unique_ptr<vkit::VFileDesc>(desc));
  }
  // The events as one line each: S name attr=value..., E name, T text, C comment, P target
  // data, D cdata (runs of text merged; the declaration and the end not listed).
  std::string MethodEvents(const std::string& path) {
    const std::string d = std::to_string(OpenForReading(path));
    const std::vector<std::string> lines = {
        "out:=\"\"", "k:=0", "n:=\"\"", "p:=\"\"", "t:=\"\"", "u:=\"\"", "#222(names;0)", "#222(values;0)", "While(k<9)", "k:=#860(" + d + ")",
        "If(k=4)", "#876(" + d + ";n;p;names;values)", "If(#16(p)>0)", "n:=p+\":\"+n", "End_if", "out:=out+\"S \"+n",
        "For($i;1;#274(names))", "out:=out+\" \"+names{$i}+\"=\"+values{$i}", "End_for", "out:=out+\"|\"", "End_if",
        "If(k=5)", "#876(" + d + ";n;p)", "If(#16(p)>0)", "n:=p+\":\"+n", "End_if", "out:=out+\"E \"+n+\"|\"", "End_if",
        "If(k=6)", "#877(" + d + ";t)", "out:=out+\"T \"+t+\"|\"", "End_if",
        "If(k=2)", "#874(" + d + ";t)", "out:=out+\"C \"+t+\"|\"", "End_if",
        "If(k=3)", "#875(" + d + ";t;u)", "out:=out+\"P \"+t+\" \"+u+\"|\"", "End_if",
        "If(k=7)", "#878(" + d + ";t)", "out:=out+\"D \"+t+\"|\"", "End_if",
        "End_while", "#267(?" + d + "?)"};
    EXPECT_EQ(Run(lines), 0) << LastErrorText();
    return Str("out");
  }
  std::string PythonEvents(const std::string& path) {
    const std::string script = Write("events.py", R"(import sys, xml.sax
from xml.sax.handler import ContentHandler, LexicalHandler, property_lexical_handler, feature_namespaces
out = []
class H(ContentHandler, LexicalHandler):
    cdata = False
    def text(self, kind, t):
        if out and out[-1][0] == kind == 'T': out[-1] = (kind, out[-1][1] + t)
        elif out and out[-1][0] == kind == 'D' and self.cdata: out[-1] = (kind, out[-1][1] + t)
        else: out.append((kind, t))
    def startElement(self, name, attrs):
        out.append(('S', name + ''.join(' %s=%s' % (k, attrs[k]) for k in attrs.getNames())))
    def endElement(self, name): out.append(('E', name))
    def characters(self, t): self.text('D' if self.cdata else 'T', t)
    def ignorableWhitespace(self, t): self.characters(t)
    def processingInstruction(self, target, data): out.append(('P', target + ' ' + data))
    def comment(self, t): out.append(('C', t))
    def startCDATA(self): self.cdata = True; out.append(('D', ''))
    def endCDATA(self): self.cdata = False
p = xml.sax.make_parser()
p.setFeature(feature_namespaces, False)
h = H()
p.setContentHandler(h)
p.setProperty(property_lexical_handler, h)
p.parse(sys.argv[1])
sys.stdout.write(''.join('%s %s|' % e for e in out))
)");
    return Shell("python3 '" + script + "' '" + path + "'");
  }
};

TEST_F(XMLSaxReader, EventsAgreeWithPythonSax) {
  const std::vector<std::string> documents = {
      "<?xml version='1.0'?>\n<root>x</root>",
      "<a><!-- one --><p:item xmlns:p='urn:p' p:k='v' z='1'>t1<![CDATA[<c>]]>t2<e/></p:item>\n  <?pi some data?></a>",
      "<?xml version='1.0' encoding='ISO-8859-1'?><r>\xE9t\xE9 &amp; &lt;more&gt;" + std::string(3000, 'y') + "</r>",
      "<d><x a='1'\n b='&quot;'/>  <!--c-->  </d>",
  };
  for (size_t i = 0; i < documents.size(); ++i) {
    const std::string path = Write("doc" + std::to_string(i) + ".xml", documents[i]);
    EXPECT_EQ(MethodEvents(path), PythonEvents(path)) << documents[i];
  }
}

TEST_F(XMLSaxReader, KindsDeclarationAndErrors) {
  const std::string d =
      std::to_string(OpenForReading(Write("k.xml", "<?xml version='1.0' standalone='yes'?><root>x<e/></root>")));
  ASSERT_EQ(Run({"enc:=\"\"", "ver:=\"\"", "k1:=#860(" + d + ")", "#873(" + d + ";enc;ver;alone)", "k2:=#860(" + d + ")", "t:=\"\"",
                 "k3:=#860(" + d + ")", "#877(" + d + ";t)", "k4:=#860(" + d + ")", "k5:=#860(" + d + ")",
                 "k6:=#860(" + d + ")", "k7:=#860(" + d + ")", "k8:=#860(" + d + ")"}),
            0)
      << LastErrorText();
  // The declaration, root, its text, e (start and end), root's end, then the end for good.
  EXPECT_EQ(Text("k1") + Text("k2") + Text("k3") + Text("k4") + Text("k5") + Text("k6") + Text("k7") + Text("k8"),
            "14645599");
  EXPECT_EQ(Str("ver"), "1.0");
  EXPECT_EQ(Text("alone"), "True");
  EXPECT_EQ(Str("t"), "x");
  EXPECT_EQ(Run({"k:=#860(77)"}), -9915);
  const std::string b = std::to_string(OpenForReading(Write("b.xml", "<a><b></a>")));
  EXPECT_EQ(Run({"k:=#860(" + b + ")", "k:=#860(" + b + ")", "k:=#860(" + b + ")", "k:=#860(" + b + ")"}), -9934);
  EXPECT_EQ(Run({"#878(" + b + ";t)"}), -9920);
}

}  // namespace
}  // namespace q7::test
