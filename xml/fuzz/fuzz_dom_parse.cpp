// Outside XML bytes through the DOM parse commands' parse: as a BLOB (byte 0, bit 0: as a
// text in UTF-16 instead), every node registered and looked up again by its identity (and a
// forged identity made of the input), searched by path and identifier, and exported. With
// bit 2 instead through the SAX reader, node by node.
#include <cstddef>
#include <cstdint>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/markup/VXercesDomAccess.h"
#include "xml/dom/DOMParseCore.h"
#include "xml/sax/XMLQ7SaxReader.h"

using namespace q7;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const vkit::VXercesDom* dom = vkit::GetXercesDom();
  if (!dom) return 0;
  const uint8_t flags = data[0];
  ++data;
  --size;
  if (flags & 4) {
    // The reader takes its bytes from a file: a temporary one of the input.
    char path[] = "/tmp/q7-fuzz-sax-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return 0;
    if (write(fd, data, size) != ssize_t(size)) size = 0;
    close(fd);
    vkit::VFileDesc* file = nullptr;
    if (vkit::VFileDesc::Open(vkit::VFilePath(vkit::VString(path), vkit::FPS_POSIX), vkit::FA_READ, vkit::FO_Default,
                              &file) == vkit::VE_OK) {
      XMLQ7SaxReader reader(vkit::VString("file:///fuzz.xml"), false);
      reader.SetFile(file);
      bool thrown = false;
      for (int steps = 0; steps < 100000 && reader.ParseNext(thrown); ++steps) {
        if (reader.GetQueue().size() > 64) reader.GetQueue().clear();
        reader.TakeProblems();
      }
      delete file;
    }
    unlink(path);
    return 0;
  }
  DOMParseInput input;
  vkit::VString text;
  if (flags & 1) {
    text.FromUTF8(std::string_view(reinterpret_cast<const char*>(data), size));
    input.fBytes = text.GetCPointer();
    input.fSize = size_t(text.GetLength()) * 2;
    input.fEncoding = u"UTF-16";
  } else {
    input.fBytes = size ? data : reinterpret_cast<const uint8_t*>("");
    input.fSize = size;
  }
  auto report = std::make_unique<XMLParseReport>();
  XDoc doc = ParseDOM(input, *report, nullptr);
  if (!doc) return 0;
  XNode root = dom->fDocumentElement(doc);
  auto registered = std::make_unique<XMLQ7Doc>(doc, root, std::move(report));
  std::vector<XNode> stack{dom->fDocumentNode(doc)};
  size_t visited = 0;
  while (!stack.empty() && visited++ < 100000) {
    XNode n = stack.back();
    stack.pop_back();
    if (registered->FindNode(registered->RegisterNode(n)) != n) __builtin_trap();
    for (XNode c = dom->fRelative(n, vkit::kXFirstChild); c; c = dom->fRelative(c, vkit::kXNextSibling)) stack.push_back(c);
  }
  if (size >= 8) {
    uint64_t forged = 0;
    std::memcpy(&forged, data, 8);
    if (XNode n = registered->FindNode(forged); n && !registered->IsRegistered(n)) __builtin_trap();
  }
  vkit::VString name = vkit::XText(dom->fNodeName(root));
  registered->GetTree().FindNode(root, name + vkit::VString("/x[2]"), false, false);
  registered->GetNodeElementById(vkit::VString("a"));
  vkit::VString out;
  registered->GetTree().SerializeInXml((flags & 2) != 0, root, &out, nullptr);
  registered->GetTree().SerializeInXml(false, dom->fRelative(root, vkit::kXFirstChild), nullptr, nullptr);
  registered->Unregister(root, true);
  if (registered->IsRegistered(root)) __builtin_trap();
  return 0;
}
