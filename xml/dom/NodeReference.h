// Node references: the 32 upper-case hexadecimal digits by which methods name a node of a
// DOM document of their process (16 for the document, 16 for the node; 32 zeros name no
// node), and the scoped resolution of a command's reference argument.
#pragma once

#include "language/engine/context/RuntimeLink.h"
#include "xml/state/VXMLMgr.h"

namespace q7 {

// The reference of the node, registering it with its document; the null reference when
// either is missing.
vkit::VString BuildNodeRef(XMLQ7Doc* doc, XNode node);
// Sets the reference of the node as the command's text result.
void ReturnNodeRef(runtimeq7Link* link, XMLQ7Doc* doc, XNode node);
// The 64-bit value of 16 hexadecimal digits; characters other than 0-9 and A-F are skipped.
uint64_t xLongFromHex(const char16_t* digits);
// Decodes a reference: its document (registered in the state) and node (registered in the
// document), or false. With rootFlag a document node stands for its document element;
// without it, a node of no DOM node type fails.
bool ExtractNodeInfoFromReference(const vkit::VString& reference, VXMLMgr* state, bool rootFlag, XMLQ7Doc** outDoc,
                                  XNode* outNode);
bool IsValidDOMNodeReference(const vkit::VString& reference, VXMLMgr* state);

// The document (and node) a command's reference argument names, for the time of the call.
class StUseXMLQ7Doc {
 public:
  // Argument 1, document only; reports nothing.
  StUseXMLQ7Doc(runtimeq7Link* link, bool rootFlag);
  // A node is required: none raises -9926.
  StUseXMLQ7Doc(runtimeq7Link* link, XNode* outNode, vkit::sLONG argument, bool rootFlag);
  // An element is required (a document reference means its document element): anything
  // else raises -9926.
  StUseXMLQ7Doc(runtimeq7Link* link, XNode* outElement, vkit::sLONG argument);
  StUseXMLQ7Doc(const StUseXMLQ7Doc&) = delete;
  StUseXMLQ7Doc& operator=(const StUseXMLQ7Doc&) = delete;

  XMLQ7Doc* GetDoc() const { return fDoc; }
  VXMLMgr* GetState() const { return fState; }

 private:
  XNode _UseDocAndExtractNode(runtimeq7Link* link, vkit::sLONG argument, bool rootFlag);

  XMLQ7Doc* fDoc = nullptr;
  VXMLMgr* fState = nullptr;
};

}  // namespace q7
