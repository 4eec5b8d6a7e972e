#include <gtest/gtest.h>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/markup/VSimpleXMLReader.h"
#include "platform/markup/VXMLParser.h"

using namespace vkit;

namespace {

// Records every event as one line: "<name", "@attr=value", "'text", ">name"; refuses the
// document at an element named "stop".
class Recorder : public IXMLHandler {
 public:
  explicit Recorder(std::string* trace) : fTrace(trace) {}
  IXMLHandler* StartElement(const VString& name) override {
    *fTrace += "<" + name.ToUTF8() + "\n";
    if (name == VString("skip")) return nullptr;
    auto* child = new Recorder(fTrace);
    child->fRoot = fRoot ? fRoot : this;
    if (name == VString("stop")) child->fRoot->fRefused = true;
    return child;
  }
  void EndElement(const VString& name) override { *fTrace += ">" + name.ToUTF8() + "\n"; }
  void SetAttribute(const VString& name, const VString& value) override {
    *fTrace += "@" + name.ToUTF8() + "=" + value.ToUTF8() + "\n";
  }
  void SetText(const VString& text) override { *fTrace += "'" + text.ToUTF8() + "\n"; }
  bool GetRefusal(VString& out) const override {
    if (fRefused) out = VString("no stop here");
    return fRefused;
  }

 private:
  std::string* fTrace;
  Recorder* fRoot = nullptr;
  bool fRefused = false;
};

std::string Trace(std::string_view xml, uLONG options) {
  std::string trace;
  auto* h = new Recorder(&trace);
  StErrorContextInstaller errors(false, true);
  VError err = VXMLParser::Parse(xml, h, options);
  h->Release();
  return trace + "= " + std::to_string(err) + "\n";
}

}  // namespace

// Whatever the quick reader takes, it must deliver exactly as the XML library does; what it
// cannot read exactly, it must leave to the library.
TEST(VSimpleXMLReader, TakesPlainDocumentsAndReadsThemAsTheLibrary) {
  struct Case {
    const char* xml;
    bool taken;
  } cases[] = {
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- a comment -->\n<a x=\"1\" y='two'>\n  <b/>\n  <c z = \"3\">text > here</c>\n</a>\n<!-- after -->\n", true},
      {"<?xml version='1.0' encoding='utf-8' ?><a/>", true},
      {"<?xml version=\"1.0\"?><r/>", true},
      {"<r>  <s>  padded  </s>  </r>", true},
      {"<r a=\"tab\there\nand line\r\nend\">one\r\ntwo\rthree<!-- x -->four</r>", true},
      {"<r><skip><x a='1'>hidden</x></skip><y/></r>", true},
      {"<r><y/><stop/><z/></r>", true},  // refused by the handler
      {"<a:b c:d='1' _e.f-g='2'/>", true},
      {"<r><!----></r>", true},
      // Left to the library: references, other markup, other encodings, and every error.
      {"<r a='&amp;'/>", false},
      {"<r>&#65;</r>", false},
      {"<!DOCTYPE r><r/>", false},
      {"<r><![CDATA[x]]></r>", false},
      {"<?pi x?><r/>", false},
      {"<?xml version=\"1.1\"?><r/>", false},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>", false},
      {"<?xml version=\"1.0\" standalone=\"yes\"?><r/>", false},
      {"<r xmlns='urn:x'/>", false},
      {"<r>\xC3\xA9</r>", false},
      {"\xEF\xBB\xBF<r/>", false},
      {"", false},
      {"<a>", false},
      {"<a></b>", false},
      {"<a x=1/>", false},
      {"<a x='1'y='2'/>", false},
      {"<a x='1' x='2'/>", false},
      {"<a x='<'/>", false},
      {"<a/><b/>", false},
      {"text<a/>", false},
      {"<a/>text", false},
      {"<a>]]></a>", false},
      {"<a><!-- x -- y --></a>", false},
      {"<a><!-- x ---></a>", false},
      {" <?xml version=\"1.0\"?><r/>", false},
      {"<1a/>", false},
      {"< a/>", false},
      {"<a>\x01</a>", false},
  };
  // A refusal stops the reading there, with the handler's reason as the error.
  EXPECT_EQ(Trace("<r><y/><stop/><z/></r>", XML_Default),
            "<r\n<y\n>y\n<stop\n= " + std::to_string(VE_XML_PARSE) + "\n");
  for (const auto& k : cases) {
    EXPECT_EQ(VSimpleXMLReader::Handles(k.xml), k.taken) << k.xml;
    EXPECT_EQ(Trace(k.xml, XML_Default), Trace(k.xml, XML_FullParser)) << k.xml;
    EXPECT_EQ(Trace(k.xml, XML_TrimText), Trace(k.xml, XML_TrimText | XML_FullParser)) << k.xml;
  }
}
