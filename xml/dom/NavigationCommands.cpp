// Commands that walk and read DOM documents: first, next, previous, last, n-th and parent
// elements, counts, attributes, names and values, searches by path and identifier, child
// nodes, and the document and root references.
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/CommandResults.h"
#include "platform/markup/VXercesDomAccess.h"
#include "xml/dom/DOMCommands.h"
#include "xml/dom/NodeReference.h"
#include "xml/dom/NodeValues.h"
#include "xml/state/XMLValueText.h"

namespace q7 {

using vkit::VString;

namespace {

const vkit::VXercesDom* Dom() { return vkit::GetXercesDom(); }
bool IsElement(XNode node) { return node && Dom()->fNodeType(node) == vkit::kXElement; }

// The first element from start on, stepping forward or backward.
XNode SiblingElement(XNode start, bool forward) {
  for (XNode n = start; n; n = Dom()->fRelative(n, forward ? vkit::kXNextSibling : vkit::kXPreviousSibling))
    if (IsElement(n)) return n;
  return nullptr;
}

// 723, 724, 924, 925.
void StepToElement(runtimeq7Link* link, int relative, bool forward) {
  XNode node = nullptr;
  StUseXMLQ7Doc use(link, &node, 1, true);
  if (!node) {
    SetOKVariable(link, false);
    ReturnNodeRef(link, nullptr, nullptr);
    return;
  }
  XNode found = SiblingElement(Dom()->fRelative(node, relative), forward);
  bool ok = found != nullptr;
  if (found && HasArgument(link, 2)) SetParameterName(link, found, 2);
  if (found && HasArgument(link, 3)) ok = SetParameterValue(link, found, 3, 0);
  SetOKVariable(link, ok);
  ReturnNodeRef(link, use.GetDoc(), found);
}

// Element names of 725 and 726: exact, or without regard to case and accents when the
// document's name option is off.
bool SameName(XMLQ7Doc* doc, const VString& name, XNode element) {
  const VString own = vkit::XText(Dom()->fNodeName(element));
  return doc->GetSettings().fStrictNames ? own == name : own.EqualToString(name, false);
}

}  // namespace

void do_GetFirstXMLElement(runtimeq7Link* link) { StepToElement(link, vkit::kXFirstChild, true); }
void do_GetNextXMLElement(runtimeq7Link* link) { StepToElement(link, vkit::kXNextSibling, true); }
void do_GetPreviousXMLElement(runtimeq7Link* link) { StepToElement(link, vkit::kXPreviousSibling, false); }
void do_GetLastXMLElement(runtimeq7Link* link) { StepToElement(link, vkit::kXLastChild, false); }

void do_GetXMLElement(runtimeq7Link* link) {
  XNode node = nullptr;
  StUseXMLQ7Doc use(link, &node, 1, true);
  XNode found = nullptr;
  bool ok = false;
  if (node) {
    VString name;
    GetStringParam(link, 2, name);
    vkit::sLONG index = GetLongParam(link, 3);
    bool anyNamed = false;
    if (index >= 1) {
      for (XNode c = Dom()->fRelative(node, vkit::kXFirstChild); c && !found; c = Dom()->fRelative(c, vkit::kXNextSibling)) {
        if (!IsElement(c) || !SameName(use.GetDoc(), name, c)) continue;
        anyNamed = true;
        if (--index == 0) found = c;
      }
    }
    if (!found) {
      VXMLMgr::XMLQ7Error(link, 2, anyNamed || GetLongParam(link, 3) < 1 ? kXMLErrBadElementIndex : kXMLErrNoSuchElement);
    } else {
      ok = true;
      if (HasArgument(link, 4)) ok = SetParameterValue(link, found, 4, 0);
      if (ok && HasArgument(link, 5)) {
        std::vector<VString> names, values;
        BuildAttributeArray(found, names, values);
        ok = GetXMLAttributesParameters(link, names, values, 5);
      }
    }
  }
  SetOKVariable(link, ok);
  ReturnNodeRef(link, use.GetDoc(), found);
}

void do_CountXMLElement(runtimeq7Link* link) {
  XNode node = nullptr;
  StUseXMLQ7Doc use(link, &node, 1, true);
  vkit::sLONG count = 0;
  if (node) {
    VString name;
    GetStringParam(link, 2, name);
    for (XNode c = Dom()->fRelative(node, vkit::kXFirstChild); c; c = Dom()->fRelative(c, vkit::kXNextSibling))
      if (IsElement(c) && SameName(use.GetDoc(), name, c)) ++count;
  }
  SetOKVariable(link, node != nullptr);
  returnLong(link, count);
}

void do_CountXMLAttributes(runtimeq7Link* link) {
  XNode node = nullptr;
  StUseXMLQ7Doc use(link, &node, 1, true);
  const int64_t count = node ? Dom()->fAttributeCount(node) : 0;
  SetOKVariable(link, node != nullptr);
  returnLong(link, vkit::sLONG(count < 0 ? 0 : count));
}

void do_GetXMLAttributeByName(runtimeq7Link* link) {
  XNode node = nullptr;
  StUseXMLQ7Doc use(link, &node, 1, true);
  bool ok = false;
  if (node && Dom()->fAttributeCount(node) >= 0) {
    VString name;
    GetStringParam(link, 2, name);
    if (const char16_t* value = Dom()->fAttribute(node, name.GetCPointer())) {
      ok = true;
      if (HasArgument(link, 3)) {
        SetTextParam(VString(value), link, 3);
      }
    } else {
      VXMLMgr::XMLQ7Error(link, 2, kXMLErrNoSuchAttribute);
    }
  }
  SetOKVariable(link, ok);
}

void do_GetXMLAttributeByIndex(runtimeq7Link* link) {
  XNode node = nullptr;
  StUseXMLQ7Doc use(link, &node, 1, true);
  bool ok = false;
  if (node && Dom()->fAttributeCount(node) >= 0) {
    const vkit::sLONG index = GetLongParam(link, 2);
    const char16_t* name = nullptr;
    const char16_t* value = nullptr;
    if (index >= 1 && Dom()->fAttributeAt(node, index - 1, &name, &value)) {
      ok = true;
      if (HasArgument(link, 3)) SetStringParam(link, 3, vkit::XText(name));
      if (HasArgument(link, 4)) SetTextParam(vkit::XText(value), link, 4);
    } else {
      VXMLMgr::XMLQ7Error(link, 2, kXMLErrBadAttributeIndex);
    }
  }
  SetOKVariable(link, ok);
}

void do_GetXMLElementName(runtimeq7Link* link) {
  XNode node = nullptr;
  StUseXMLQ7Doc use(link, &node, 1, true);
  if (node) SetParameterName(link, node, 2);
  SetOKVariable(link, node != nullptr);
}

void do_GetXMLElementValue(runtimeq7Link* link) {
  XNode node = nullptr;
  StUseXMLQ7Doc use(link, &node, 1, true);
  bool ok = false;
  if (node) ok = SetParameterValue(link, node, 2, HasArgument(link, 3) ? 3 : 0);
  SetOKVariable(link, ok);
}

void do_FindXMLElement(runtimeq7Link* link) {
  XNode element = nullptr;
  StUseXMLQ7Doc use(link, &element, 1);
  XNode found = nullptr;
  if (element) {
    VString path;
    GetStringParam(link, 2, path);
    if (!VXMLMgr::IsValidPath(path)) {
      VXMLMgr::XMLQ7Error(link, 2, kXMLErrBadPath);
    } else if (!HasArgument(link, 3)) {
      found = use.GetDoc()->GetTree().FindNode(element, path, false, false);
    } else {
      std::vector<XNode> all;
      found = use.GetDoc()->GetTree().FindNodes(element, path, all, false, false);
      if (found) {
        std::vector<VString> references;
        for (XNode n : all) references.push_back(BuildNodeRef(use.GetDoc(), n));
        SetTextArrayParam(link, 3, references);
      }
    }
  }
  SetOKVariable(link, found != nullptr);
  ReturnNodeRef(link, use.GetDoc(), found);
}

void do_FindXMLElementById(runtimeq7Link* link) {
  XNode element = nullptr;
  StUseXMLQ7Doc use(link, &element, 1);
  XNode found = nullptr;
  if (element) {
    VString identifier;
    GetStringParam(link, 2, identifier);
    found = use.GetDoc()->GetNodeElementById(identifier);
  }
  SetOKVariable(link, found != nullptr);
  ReturnNodeRef(link, use.GetDoc(), found);
}

void do_GetParentXMLElement(runtimeq7Link* link) {
  XNode node = nullptr;
  StUseXMLQ7Doc use(link, &node, 1, false);
  XNode parent = node ? Dom()->fRelative(node, vkit::kXParent) : nullptr;
  bool ok = parent != nullptr;
  if (parent && HasArgument(link, 2)) SetParameterName(link, parent, 2);
  if (parent && HasArgument(link, 3) && !SetParameterValue(link, parent, 3, 0)) {
    ok = false;
    parent = nullptr;
  }
  SetOKVariable(link, ok);
  ReturnNodeRef(link, use.GetDoc(), parent);
}

void do_GetRootXMLElement(runtimeq7Link* link) {
  VString reference;
  GetStringParam(link, 1, reference);
  XMLQ7Doc* doc = nullptr;
  XNode node = nullptr;
  XNode root = nullptr;
  if (!ExtractNodeInfoFromReference(reference, VXMLMgr::Get(link), true, &doc, &node)) {
    VXMLMgr::XMLQ7Error(link, 2, kXMLErrBadReference);
    doc = nullptr;
  } else {
    root = Dom()->fDocumentElement(doc->GetDocument());
  }
  SetOKVariable(link, root != nullptr);
  ReturnNodeRef(link, doc, root);
}

void do_GetXMLChildNodes(runtimeq7Link* link) {
  XNode node = nullptr;
  StUseXMLQ7Doc use(link, &node, 1, false);
  if (!node) {
    SetOKVariable(link, false);
    return;
  }
  const int type = Dom()->fNodeType(node);
  if (type != vkit::kXElement && type != vkit::kXDocument) {
    VXMLMgr::XMLQ7Error(link, 2, kXMLErrBadReference);
    SetOKVariable(link, false);
    return;
  }
  std::vector<vkit::sLONG> kinds;
  std::vector<VString> texts;
  for (XNode c = Dom()->fRelative(node, vkit::kXFirstChild); c; c = Dom()->fRelative(c, vkit::kXNextSibling)) {
    switch (Dom()->fNodeType(c)) {
      case vkit::kXComment:
        kinds.push_back(2);
        texts.push_back(vkit::XText(Dom()->fNodeValue(c)));
        break;
      case vkit::kXProcessingInstruction: {
        VString text = vkit::XText(Dom()->fNodeName(c));
        const VString data = vkit::XText(Dom()->fNodeValue(c));
        if (!data.IsEmpty()) text.AppendChar(' ').AppendString(data);
        kinds.push_back(3);
        texts.push_back(text);
        break;
      }
      case vkit::kXText:
        kinds.push_back(6);
        texts.push_back(vkit::XText(Dom()->fNodeValue(c)));
        break;
      case vkit::kXCData:
        kinds.push_back(7);
        texts.push_back(vkit::XText(Dom()->fNodeValue(c)));
        break;
      case vkit::kXDocumentType: {
        XMLQ7Doc* doc = use.GetDoc();
        VString text = doc->GetDocTypeName();
        if (!doc->GetDocTypePublicId().IsEmpty())
          text.AppendCString(" PUBLIC \"").AppendString(doc->GetDocTypePublicId()).AppendChar('"');
        else
          text.AppendCString(" SYSTEM");
        if (!doc->GetDocTypeSystemId().IsEmpty())
          text.AppendCString(" \"").AppendString(doc->GetDocTypeSystemId()).AppendChar('"');
        kinds.push_back(10);
        texts.push_back(text);
        break;
      }
      case vkit::kXElement:
        kinds.push_back(11);
        texts.push_back(BuildNodeRef(use.GetDoc(), c));
        break;
      default: break;
    }
  }
  if (SetParam_ArrayLong(link, 2, kinds)) SetTextArrayParam(link, 3, texts);
  SetOKVariable(link, true);
}

void do_GetXMLDocumentRef(runtimeq7Link* link) {
  XNode node = nullptr;
  StUseXMLQ7Doc use(link, &node, 1, true);
  XNode document = node ? Dom()->fRelative(node, vkit::kXOwnerDocument) : nullptr;
  SetOKVariable(link, document != nullptr);
  ReturnNodeRef(link, use.GetDoc(), document);
}

}  // namespace q7
