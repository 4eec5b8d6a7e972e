#include "xml/dom/XMLQ7Doc.h"

#include <atomic>
#include <vector>

#include "platform/markup/VXercesDomAccess.h"

namespace q7 {

using vkit::VString;

namespace {
const vkit::VXercesDom* Dom() { return vkit::GetXercesDom(); }
}  // namespace

uint64_t NewXMLIdentity() {
  static std::atomic<uint64_t> sNext{1};
  return sNext.fetch_add(1, std::memory_order_relaxed);
}

XMLQ7Doc::XMLQ7Doc(XDoc document, XNode root, std::unique_ptr<XMLParseReport> report)
    : fID(NewXMLIdentity()),
      fSettings(vkit::AdoptRef(new VXMLSettings())),
      fDocument(document),
      fRoot(root),
      fReport(std::move(report)) {
  fTree.InitFromXercesDoc(document);
  const vkit::VXercesDom* dom = Dom();
  fDocTypePublicId = vkit::XText(dom->fDocumentText(document, vkit::kXDocTypePublicId));
  fDocTypeSystemId = vkit::XText(dom->fDocumentText(document, vkit::kXDocTypeSystemId));
  fDocTypeName = vkit::XText(dom->fDocumentText(document, vkit::kXDocTypeName));
  if (const char16_t* encoding = dom->fDocumentText(document, vkit::kXDocEncoding); encoding && *encoding)
    fSettings->fEncoding = VString(encoding);
  fVersion = vkit::XText(dom->fDocumentText(document, vkit::kXDocVersion));
  fURI = vkit::XText(dom->fDocumentText(document, vkit::kXDocURI));
}

XMLQ7Doc::~XMLQ7Doc() {
  fTree.InitFromXercesDoc(nullptr);  // the tree forgets the document: it is freed here
  if (fDocument) Dom()->fReleaseDocument(fDocument);
}

XNode XMLQ7Doc::GetRootNode() const {
  if (fRoot && IsRegistered(fRoot)) return fRoot;
  return fDocument ? Dom()->fDocumentElement(fDocument) : nullptr;
}

XDoc XMLQ7Doc::ForgetDocument() {
  XDoc document = fDocument;
  fTree.InitFromXercesDoc(nullptr);
  fDocument = nullptr;
  fRoot = nullptr;
  fIdentities.clear();
  fNodes.clear();
  return document;
}

uint64_t XMLQ7Doc::RegisterNode(XNode node) {
  auto [it, added] = fIdentities.try_emplace(node, 0);
  if (added) {
    it->second = NewXMLIdentity();
    fNodes.emplace(it->second, node);
  }
  return it->second;
}

XNode XMLQ7Doc::FindNode(uint64_t identity) const {
  auto it = fNodes.find(identity);
  return it == fNodes.end() ? nullptr : it->second;
}

void XMLQ7Doc::_UnregisterOne(XNode node) {
  if (auto it = fIdentities.find(node); it != fIdentities.end()) {
    fNodes.erase(it->second);
    fIdentities.erase(it);
  }
  const vkit::VXercesDom* dom = Dom();
  if (dom->fNodeType(node) == vkit::kXElement && !dom->fRemoveAttribute(node, u"id"))
    dom->fRemoveAttribute(node, u"xml:id");
}

void XMLQ7Doc::Unregister(XNode node, bool withDescendants) {
  if (!node) return;
  const bool wasRoot = node == fRoot;
  _UnregisterOne(node);
  if (withDescendants) {
    // Depth first with a stack of its own: deep trees do not deepen the call stack.
    const vkit::VXercesDom* dom = Dom();
    std::vector<XNode> stack;
    for (XNode c = dom->fRelative(node, vkit::kXLastChild); c; c = dom->fRelative(c, vkit::kXPreviousSibling))
      stack.push_back(c);
    while (!stack.empty()) {
      XNode n = stack.back();
      stack.pop_back();
      _UnregisterOne(n);
      for (XNode c = dom->fRelative(n, vkit::kXLastChild); c; c = dom->fRelative(c, vkit::kXPreviousSibling))
        stack.push_back(c);
    }
  }
  if (wasRoot) fRoot = nullptr;
  fIdentifiersStale = true;
}

void XMLQ7Doc::_BuildMapNodeId() {
  if (!fIdentifiersStale) return;
  const vkit::VXercesDom* dom = Dom();
  XNode root = GetRootNode();
  // Every element below the root, in document order (the root itself is not indexed).
  std::vector<XNode> stack;
  for (XNode c = root ? dom->fRelative(root, vkit::kXLastChild) : nullptr; c; c = dom->fRelative(c, vkit::kXPreviousSibling))
    stack.push_back(c);
  while (!stack.empty()) {
    XNode n = stack.back();
    stack.pop_back();
    if (dom->fNodeType(n) != vkit::kXElement) continue;
    if (dom->fAttribute(n, u"id"))
      dom->fSetIdAttribute(n, u"id", 0);
    else if (dom->fAttribute(n, u"xml:id"))
      dom->fSetIdAttribute(n, u"xml:id", 1);
    for (XNode c = dom->fRelative(n, vkit::kXLastChild); c; c = dom->fRelative(c, vkit::kXPreviousSibling))
      stack.push_back(c);
  }
  fIdentifiersStale = false;
}

XNode XMLQ7Doc::GetNodeElementById(const VString& identifier) {
  _BuildMapNodeId();
  XNode element = Dom()->fElementById(fDocument, identifier.GetCPointer());
  return element && Dom()->fRelative(element, vkit::kXParent) ? element : nullptr;
}

}  // namespace q7
