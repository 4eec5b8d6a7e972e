#include "xml/dom/NodeReference.h"

#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/CommandResults.h"
#include "platform/markup/VXercesDomAccess.h"

namespace q7 {

using vkit::VString;

namespace {

void AppendHex(uint64_t value, std::u16string& out) {
  static const char16_t kDigits[] = u"0123456789ABCDEF";
  for (int shift = 60; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
}

}  // namespace

VString BuildNodeRef(XMLQ7Doc* doc, XNode node) {
  std::u16string text;
  text.reserve(32);
  const bool both = doc && node;
  AppendHex(both ? doc->GetID() : 0, text);
  AppendHex(both ? doc->RegisterNode(node) : 0, text);
  return VString(std::move(text));
}

void ReturnNodeRef(runtimeq7Link* link, XMLQ7Doc* doc, XNode node) { returnString(link, BuildNodeRef(doc, node)); }

uint64_t xLongFromHex(const char16_t* digits) {
  uint64_t value = 0;
  for (int i = 0; i < 16; ++i) {
    const char16_t c = digits[i];
    if (c >= u'0' && c <= u'9')
      value = (value << 4) + uint64_t(c - u'0');
    else if (c >= u'A' && c <= u'F')
      value = (value << 4) + uint64_t(c - u'A' + 10);
  }
  return value;
}

bool ExtractNodeInfoFromReference(const VString& reference, VXMLMgr* state, bool rootFlag, XMLQ7Doc** outDoc,
                                  XNode* outNode) {
  if (outDoc) *outDoc = nullptr;
  if (outNode) *outNode = nullptr;
  if (!state || reference.GetLength() != 32) return false;
  XMLQ7Doc* doc = state->FindDOM(xLongFromHex(reference.GetCPointer()));
  const uint64_t identity = xLongFromHex(reference.GetCPointer() + 16);
  XNode node = doc && identity ? doc->FindNode(identity) : nullptr;
  if (!node) return false;
  const vkit::VXercesDom* dom = vkit::GetXercesDom();
  const int type = dom->fNodeType(node);
  if (rootFlag && type == vkit::kXDocument) {
    node = dom->fDocumentElement(doc->GetDocument());
    if (!node) return false;
  } else if (!rootFlag && (type < vkit::kXElement || type > vkit::kXNotation)) {
    return false;
  }
  if (outDoc) *outDoc = doc;
  if (outNode) *outNode = node;
  return true;
}

bool IsValidDOMNodeReference(const VString& reference, VXMLMgr* state) {
  XMLQ7Doc* doc = nullptr;
  XNode node = nullptr;
  return ExtractNodeInfoFromReference(reference, state, true, &doc, &node) && doc->IsRegistered(node);
}

XNode StUseXMLQ7Doc::_UseDocAndExtractNode(runtimeq7Link* link, vkit::sLONG argument, bool rootFlag) {
  fState = VXMLMgr::Get(link);
  VString reference;
  GetStringParam(link, argument, reference);
  XNode node = nullptr;
  ExtractNodeInfoFromReference(reference, fState, rootFlag, &fDoc, &node);
  // A document element that stands for the document node may never have been registered.
  if (fDoc && node) fDoc->RegisterNode(node);
  return node;
}

StUseXMLQ7Doc::StUseXMLQ7Doc(runtimeq7Link* link, bool rootFlag) { _UseDocAndExtractNode(link, 1, rootFlag); }

StUseXMLQ7Doc::StUseXMLQ7Doc(runtimeq7Link* link, XNode* outNode, vkit::sLONG argument, bool rootFlag) {
  *outNode = _UseDocAndExtractNode(link, argument, rootFlag);
  if (!*outNode) VXMLMgr::XMLQ7Error(link, 2, kXMLErrBadReference);
}

StUseXMLQ7Doc::StUseXMLQ7Doc(runtimeq7Link* link, XNode* outElement, vkit::sLONG argument) {
  XNode node = _UseDocAndExtractNode(link, argument, true);
  *outElement = node && vkit::GetXercesDom()->fNodeType(node) == vkit::kXElement ? node : nullptr;
  if (!*outElement) VXMLMgr::XMLQ7Error(link, 2, kXMLErrBadReference);
}

}  // namespace q7

