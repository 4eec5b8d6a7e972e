// A 10 MB document parsed and exported again: ours through the DOM commands run by a
// method (parse a file, export to a file, close), the peer straight on Xerces-C (an LS
// parser and an LS serializer, pretty-printed, to a file).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/LocalFileFormatTarget.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "bench/BenchMethod.h"

namespace {

namespace xc = XERCES_CPP_NAMESPACE;
using namespace q7;
using namespace q7::methodrun;

const std::string& Folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/q7-xml-bench-XXXXXX";
    return std::string(mkdtemp(pattern) ? pattern : "/tmp");
  }();
  return folder;
}

// About 10 MB of orders with attributes, texts, CDATA and comments.
const std::string& Document() {
  static const std::string path = [] {
    const std::string p = Folder() + "/orders.xml";
    std::ofstream out(p);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<orders xmlns=\"urn:orders\">\n";
    for (int i = 0; out.tellp() < 10 * 1000 * 1000; ++i) {
      out << "  <order id=\"o" << i << "\" date=\"2024-03-05\">\n    <customer name=\"Caf\xC3\xA9 " << i
          << "\" vip=\"" << (i % 3 == 0 ? "true" : "false") << "\"/>\n";
      for (int k = 0; k < 4; ++k)
        out << "    <line sku=\"s" << k << "\" qty=\"" << (k + i) % 7 << "\">item &amp; " << k << "</line>\n";
      out << "    <!-- checked -->\n    <note><![CDATA[a < b]]></note>\n  </order>\n";
    }
    out << "</orders>\n";
    return p;
  }();
  return path;
}

void BM_xml_parse_export_10MB_ours(benchmark::State& state) {
  const std::string& input = Document();
  const std::string output = Folder() + "/ours.xml";
  q7::bench::BenchMethod method;
  if (!method.Load(state, "r:=DOM Parse XML source(\"" + input + "\")\nDOM EXPORT TO FILE(r;\"" + output +
                              "\")\nDOM CLOSE XML(r)\n"))
    return;
  for (auto _ : state)
    if (!method.Run(state)) return;
  state.SetBytesProcessed(int64_t(state.iterations()) * 10 * 1000 * 1000);
}

void BM_xml_parse_export_10MB_peer(benchmark::State& state) {
  const std::string& input = Document();
  const std::u16string output = [] {
    const std::string p = Folder() + "/peer.xml";
    return std::u16string(p.begin(), p.end());
  }();
  const std::u16string source(input.begin(), input.end());
  xc::XMLPlatformUtils::Initialize();
  auto* ls = dynamic_cast<xc::DOMImplementationLS*>(xc::DOMImplementationRegistry::getDOMImplementation(u"LS"));
  for (auto _ : state) {
    xc::DOMLSParser* parser = ls->createLSParser(xc::DOMImplementationLS::MODE_SYNCHRONOUS, nullptr);
    parser->getDomConfig()->setParameter(xc::XMLUni::fgDOMNamespaces, true);
    parser->getDomConfig()->setParameter(xc::XMLUni::fgDOMEntities, true);
    xc::DOMDocument* doc = parser->parseURI(source.c_str());
    xc::DOMLSSerializer* writer = ls->createLSSerializer();
    writer->getDomConfig()->setParameter(xc::XMLUni::fgDOMWRTFormatPrettyPrint, true);
    writer->getDomConfig()->setParameter(xc::XMLUni::fgDOMWRTBOM, true);
    xc::DOMLSOutput* out = ls->createLSOutput();
    xc::LocalFileFormatTarget target(output.c_str());
    out->setByteStream(&target);
    out->setEncoding(u"UTF-8");
    writer->write(doc, out);
    out->release();
    writer->release();
    parser->release();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 10 * 1000 * 1000);
}

BENCHMARK(BM_xml_parse_export_10MB_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_xml_parse_export_10MB_peer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
