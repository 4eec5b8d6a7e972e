#include "xml/dom/BagBridges.h"

#include <string>

#include "platform/markup/VBagXML.h"
#include "platform/markup/VXercesDomAccess.h"
#include "xml/dom/DOMParseCore.h"
#include "xml/dom/NodeReference.h"

namespace q7 {

using vkit::VString;

namespace {

bool Resolve(const VString& reference, VXMLMgr* state, XMLQ7Doc*& doc, XNode& node) {
  return ExtractNodeInfoFromReference(reference, state, true, &doc, &node) && doc->IsRegistered(node) &&
         vkit::GetXercesDom()->fNodeType(node) == vkit::kXElement;
}

void Collect(void* context, const void* data, size_t size) {
  static_cast<std::string*>(context)->assign(static_cast<const char*>(data), size);
}

}  // namespace

std::unique_ptr<vkit::VValueBag> CreateBagFromDOMNode(const VString& reference, VXMLMgr* state) {
  XMLQ7Doc* doc = nullptr;
  XNode node = nullptr;
  if (!Resolve(reference, state, doc, node)) return nullptr;
  const vkit::VXercesDom* dom = vkit::GetXercesDom();
  std::string bytes;  // the element alone, without declaration
  if (!dom->fSerialize(node, 0, u"UTF-8", &Collect, &bytes)) return nullptr;
  auto bag = std::make_unique<vkit::VValueBag>();
  if (vkit::LoadBagFromXML(std::string_view(bytes), vkit::XText(dom->fNodeName(node)), *bag) != vkit::VE_OK)
    return nullptr;
  return bag;
}

bool WriteBagToDOMNode(const VString& reference, const vkit::VValueBag* bag, VXMLMgr* state) {
  XMLQ7Doc* doc = nullptr;
  XNode node = nullptr;
  if (!Resolve(reference, state, doc, node)) return false;
  const vkit::VXercesDom* dom = vkit::GetXercesDom();
  while (XNode child = dom->fRelative(node, vkit::kXFirstChild)) {
    dom->fDetach(child);
    doc->Unregister(child, true);
    dom->fReleaseNode(child);
  }
  doc->MarkIdentifiersStale();
  if (!bag) return true;
  VString text;
  if (vkit::WriteBagToXML(*bag, vkit::XText(dom->fNodeName(node)), text, false) != vkit::VE_OK) return false;
  // The bag's document: its root's attributes and children go into the element.
  DOMParseInput input;
  input.fBytes = text.GetCPointer();
  input.fSize = size_t(text.GetLength()) * 2;
  input.fEncoding = u"UTF-16";
  XMLParseReport report;
  XDoc written = ParseDOM(input, report, nullptr);
  if (!written) return false;
  XNode root = dom->fDocumentElement(written);
  bool ok = true;
  for (int64_t i = 0, n = dom->fAttributeCount(root); ok && i < n; ++i) {
    const char16_t* name = nullptr;
    const char16_t* value = nullptr;
    ok = dom->fAttributeAt(root, i, &name, &value) && dom->fSetAttribute(node, name, value);
  }
  for (XNode c = dom->fRelative(root, vkit::kXFirstChild); ok && c; c = dom->fRelative(c, vkit::kXNextSibling)) {
    XNode copy = dom->fImport(dom->fOwnerDocument(node), c, 1);
    ok = copy && dom->fInsert(node, copy, nullptr);
  }
  dom->fReleaseDocument(written);
  return ok;
}

}  // namespace q7
