// Commands that build and change DOM documents: new documents (861), elements (865,
// 1097), attributes (866, 1084), names (867), values (868), removal (869), child nodes of a
// kind (1080), and copies or moves of elements (1082, 1083).
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/ArrayArguments.h"
#include "language/engine/arguments/TableArguments.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "platform/markup/VXercesDomAccess.h"
#include "language/values/conversions/CellConversions.h"
#include "xml/dom/DOMCommands.h"
#include "xml/dom/DOMParse.h"
#include "xml/dom/NodeReference.h"
#include "xml/dom/NodeValues.h"
#include "xml/state/XMLValueText.h"

namespace q7 {

using vkit::VString;

namespace {

constexpr vkit::sWORD kErrCannotPlace = -9760;
constexpr vkit::sWORD kErrMissingValue = -9922;
constexpr vkit::sWORD kErrNoTarget = -9925;

const vkit::VXercesDom* Dom() { return vkit::GetXercesDom(); }

// The attribute of a name that may start with a path from the current element (which then
// moves there); false when the DOM refuses it.
bool SetOneAttribute(XMLQ7Doc* doc, XNode& current, VString name, const VString& value) {
  if (const vkit::VIndex slash = name.FindRawReverse(VString("/")); slash > 0) {
    const VString path = name.GetSubString(1, slash - 1);
    if (VXMLMgr::IsValidPath(path)) {
      if (XNode found = doc->GetTree().FindNode(current, path, false, false)) {
        current = found;
        name = name.GetSubString(slash + 1, name.GetLength() - slash);
      }
    }
  }
  if (!Dom()->fSetAttribute(current, name.GetCPointer(), value.GetCPointer())) return false;
  if (name == VString("id") || name == VString("xml:id")) doc->MarkIdentifiersStale();
  return true;
}

// The attribute pairs from argument first on.
bool SetDOMAttributes(runtimeq7Link* link, XMLQ7Doc* doc, XNode element, vkit::sLONG first) {
  XNode current = element;
  for (vkit::sLONG f = first; f <= link->fArgumentCount; f += 2) {
    if (f == link->fArgumentCount) {
      VXMLMgr::XMLQ7Error(link, 2, kErrMissingValue);
      return false;
    }
    VString name, value;
    if (!GetXMLTextParam(link, f, name, true, doc->GetSettings(), false) ||
        !GetXMLTextParam(link, f + 1, value, true, doc->GetSettings(), false) || name.IsNullOrEmpty()) {
      VXMLMgr::XMLQ7Error(link, 2, kXMLErrBadName);
      return false;
    }
    if (!SetOneAttribute(doc, current, name, value)) return false;
  }
  return true;
}

void Fail(runtimeq7Link* link, vkit::sWORD error, bool hasResult) {
  if (error) VXMLMgr::XMLQ7Error(link, 2, error);
  SetOKVariable(link, false);
  if (hasResult) ReturnNodeRef(link, nullptr, nullptr);
}

void RemoveChildrenOfType(XNode element, int type) {
  XNode c = Dom()->fRelative(element, vkit::kXFirstChild);
  while (c) {
    XNode next = Dom()->fRelative(c, vkit::kXNextSibling);
    if (Dom()->fNodeType(c) == type && Dom()->fDetach(c)) Dom()->fReleaseNode(c);
    c = next;
  }
}

bool IsNameChar(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_' ||
         c >= 128;
}
bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r'; }

// A name (parseXMLName), the white space after it, and a quoted identifier.
struct Scanner {
  std::u16string_view fText;
  size_t fAt = 0;
  void SkipSpace() {
    while (fAt < fText.size() && IsSpace(fText[fAt])) ++fAt;
  }
  VString Name() {
    const size_t start = fAt;
    while (fAt < fText.size() && IsNameChar(fText[fAt])) ++fAt;
    return VString(fText.substr(start, fAt - start));
  }
  bool Quoted(VString& out) {
    SkipSpace();
    if (fAt >= fText.size() || fText[fAt] != u'"') return false;
    const size_t end = fText.find(u'"', fAt + 1);
    if (end == std::u16string_view::npos) return false;
    out = VString(fText.substr(fAt + 1, end - fAt - 1));
    fAt = end + 1;
    return true;
  }
};

// Places a comment or instruction: last under an element, before the document element
// under the document.
bool PlaceTopLevel(XNode parent, XNode node) {
  XNode before = nullptr;
  if (Dom()->fNodeType(parent) == vkit::kXDocument) before = Dom()->fDocumentElement(Dom()->fOwnerDocument(parent));
  return Dom()->fInsert(parent, node, before);
}

}  // namespace

void do_CreateXMLRef(runtimeq7Link* link) {
  VString name, ns;
  GetStringParam(link, 1, name);
  if (HasArgument(link, 2)) GetStringParam(link, 2, ns);
  if (!VXMLMgr::IsValidElementName(name)) return Fail(link, kXMLErrBadPath, true);
  VXMLMgr* state = VXMLMgr::Get(link);
  XDoc document = Dom()->fCreateDocument(ns.IsEmpty() ? nullptr : ns.GetCPointer(), name.GetCPointer());
  if (!document || !state) {
    if (document) Dom()->fReleaseDocument(document);
    return Fail(link, 0, true);
  }
  XNode root = Dom()->fDocumentElement(document);
  XMLQ7Doc* doc = state->RegisterDOM(document, root, nullptr);
  if (const VXMLSettings* process = VXMLMgr::GetProcessSettings(link)) {
    VXMLSettings& own = doc->GetSettings();
    own.fEncoding = process->fEncoding;
    own.fStringEncoding = process->fStringEncoding;
    own.fTimeEncoding = process->fTimeEncoding;
    own.fDateEncoding = process->fDateEncoding;
  }
  if (HasArgument(link, 3) && !SetDOMAttributes(link, doc, root, 3)) return Fail(link, 0, true);
  SetOKVariable(link, true);
  ReturnNodeRef(link, doc, root);
}

void do_CreateXMLElement(runtimeq7Link* link) {
  XNode element = nullptr;
  StUseXMLQ7Doc use(link, &element, 1);
  if (!element) return Fail(link, 0, true);
  VString name;
  GetStringParam(link, 2, name);
  bool isPath = false;
  if (!VXMLMgr::IsValidPath(name, &isPath)) return Fail(link, kXMLErrBadPath, true);
  XNode created = nullptr;
  if (!isPath) {
    created = Dom()->fCreateChildElement(element, name.GetCPointer());
    if (created && !Dom()->fInsert(element, created, nullptr)) {
      Dom()->fReleaseNode(created);
      created = nullptr;
    }
  } else {
    created = use.GetDoc()->GetTree().FindNode(element, name, true, true);
  }
  if (!created) return Fail(link, 0, true);
  if (HasArgument(link, 3) && !SetDOMAttributes(link, use.GetDoc(), created, 3)) return Fail(link, 0, true);
  SetOKVariable(link, true);
  ReturnNodeRef(link, use.GetDoc(), created);
}

void do_SetXMLAttribute(runtimeq7Link* link) {
  XNode element = nullptr;
  StUseXMLQ7Doc use(link, &element, 1);
  SetOKVariable(link, element && SetDOMAttributes(link, use.GetDoc(), element, 2));
}

void do_SetXMLElementName(runtimeq7Link* link) {
  XNode node = nullptr;
  StUseXMLQ7Doc use(link, &node, 1, true);
  if (!node) return Fail(link, 0, false);
  VString name;
  GetStringParam(link, 2, name);
  XNode renamed = Dom()->fRename(node, name.GetCPointer());
  // The library renames elements in place; should it make a new node, the reference
  // follows it.
  if (renamed && renamed != node) {
    use.GetDoc()->Unregister(node, false);
    use.GetDoc()->RegisterNode(renamed);
  }
  SetOKVariable(link, renamed != nullptr);
}

void do_SetXMLElementValue(runtimeq7Link* link) {
  XNode element = nullptr;
  StUseXMLQ7Doc use(link, &element, 1);
  if (!element) return Fail(link, 0, false);
  XMLQ7Doc* doc = use.GetDoc();
  vkit::sLONG count = link->fArgumentCount;
  // The star comes as its symbol token, or as the empty value the method text gives it.
  const bool star = count >= 3 && (GetSymbolParam(link, count) == kSymbolStar ||
                                   (GetValueArgument(link, count) && GetParamKind(link, count) == kCV_Undefined));
  if (star) --count;
  VString path, value;
  const vkit::sLONG valueArgument = count >= 3 ? 3 : 2;
  if ((count >= 3 && !GetStringParam(link, 2, path)) ||
      !GetXMLTextParam(link, valueArgument, value, true, doc->GetSettings(), false))
    return Fail(link, 0, false);
  XNode target = element;
  if (count >= 3) {
    if (!VXMLMgr::IsValidPath(path)) return Fail(link, kXMLErrBadPath, false);
    target = doc->GetTree().FindNode(element, path, true, false);
    if (!target) return Fail(link, kErrNoTarget, false);
  }
  int type = vkit::kXText;
  if (star) {
    type = vkit::kXCData;
  } else if (doc->GetSettings().fStringEncoding == 2) {
    const bool markup = value.FindUniChar(u'<') > 0 && value.FindUniChar(u'>') > 0;
    if (markup && AppendOrInsertXMLDocumentFragment(value, target, nullptr)) {
      SetOKVariable(link, true);
      return;
    }
    type = vkit::kXCData;
  }
  RemoveChildrenOfType(target, type);
  if (!value.IsEmpty()) {
    XNode node = Dom()->fCreateNode(doc->GetDocument(), type, value.GetCPointer(), nullptr);
    if (!node || !Dom()->fInsert(target, node, nullptr)) return Fail(link, 0, false);
  }
  SetOKVariable(link, true);
}

void do_RemoveXMLElement(runtimeq7Link* link) {
  XNode node = nullptr;
  StUseXMLQ7Doc use(link, &node, 1, true);
  if (!node) return Fail(link, 0, false);
  Dom()->fDetach(node);
  use.GetDoc()->Unregister(node, true);
  Dom()->fReleaseNode(node);
  SetOKVariable(link, true);
}

void do_AppendXMLChildNode(runtimeq7Link* link) {
  XNode parent = nullptr;
  StUseXMLQ7Doc use(link, &parent, 1, false);
  if (!parent) return Fail(link, 0, true);
  const int parentType = Dom()->fNodeType(parent);
  if (parentType != vkit::kXElement && parentType != vkit::kXDocument) return Fail(link, kXMLErrBadReference, true);
  XMLQ7Doc* doc = use.GetDoc();
  const vkit::sLONG kind = GetLongParam(link, 2);
  VString value;
  if (!GetXMLTextParam(link, 3, value, true, doc->GetSettings(), kind != 7) || value.IsNullOrEmpty())
    return Fail(link, kErrCannotPlace, true);
  const bool underElement = parentType == vkit::kXElement;
  XDoc document = doc->GetDocument();
  XNode created = nullptr;
  bool placed = false;
  switch (kind) {
    case 2:
      created = Dom()->fCreateNode(document, vkit::kXComment, value.GetCPointer(), nullptr);
      placed = created && PlaceTopLevel(parent, created);
      break;
    case 3: {
      Scanner s{value.View()};
      s.SkipSpace();
      const VString target = s.Name();
      s.SkipSpace();
      const VString data(value.View().substr(s.fAt));
      if (target.IsEmpty() || data.IsEmpty()) break;
      created = Dom()->fCreateNode(document, vkit::kXProcessingInstruction, target.GetCPointer(), data.GetCPointer());
      placed = created && PlaceTopLevel(parent, created);
      break;
    }
    case 6:
    case 7:
      if (!underElement) break;
      created = Dom()->fCreateNode(document, kind == 6 ? vkit::kXText : vkit::kXCData, value.GetCPointer(), nullptr);
      placed = created && Dom()->fInsert(parent, created, nullptr);
      break;
    case 10: {
      Scanner s{value.View()};
      s.SkipSpace();
      const VString name = s.Name();
      s.SkipSpace();
      const VString keyword = s.Name();
      VString publicId, systemId;
      if (name.IsEmpty()) break;
      if (keyword.EqualToString(VString("PUBLIC"))) {
        if (!s.Quoted(publicId)) break;
        s.Quoted(systemId);
      } else if (keyword.EqualToString(VString("SYSTEM"))) {
        s.Quoted(systemId);
      } else {
        break;
      }
      created = Dom()->fSetDocumentType(document, name.GetCPointer(), publicId.GetCPointer(), systemId.GetCPointer());
      placed = created != nullptr;
      if (placed) doc->SetDocType(publicId, systemId, name);
      break;
    }
    case 11:
      if (!underElement) break;
      if (value.FindUniChar(u'<') > 0 && value.FindUniChar(u'>') > 0 &&
          AppendOrInsertXMLDocumentFragment(value, parent, nullptr)) {
        created = Dom()->fRelative(parent, vkit::kXLastChild);
        placed = created != nullptr;
      }
      if (!placed) {
        created = Dom()->fCreateChildElement(parent, value.GetCPointer());
        placed = created && Dom()->fInsert(parent, created, nullptr);
      }
      break;
    default: break;
  }
  if (!placed) {
    if (created && kind != 10) Dom()->fReleaseNode(created);
    return Fail(link, kErrCannotPlace, true);
  }
  SetOKVariable(link, true);
  ReturnNodeRef(link, doc, created);
}

namespace {

// 1082 and 1083: a copy of the source (or the source itself) placed under the target.
void PlaceElement(runtimeq7Link* link, bool insert) {
  XNode target = nullptr, source = nullptr;
  StUseXMLQ7Doc useTarget(link, &target, 1);
  if (!target) return Fail(link, 0, true);
  StUseXMLQ7Doc useSource(link, &source, 2);
  if (!source) return Fail(link, 0, true);
  const vkit::sLONG modeArgument = insert ? 4 : 3;
  const bool move = HasArgument(link, modeArgument) && GetLongParam(link, modeArgument) != 0;
  XNode before = nullptr;
  if (insert) {
    const vkit::sLONG p = GetLongParam(link, 3);
    vkit::sLONG children = 0;
    for (XNode c = Dom()->fRelative(target, vkit::kXFirstChild); c; c = Dom()->fRelative(c, vkit::kXNextSibling)) ++children;
    const vkit::sLONG rank = p > 0 && p - 1 < children ? p - 1 : 0;
    vkit::sLONG seen = 0;
    XNode firstElement = nullptr;
    for (XNode c = Dom()->fRelative(target, vkit::kXFirstChild); c; c = Dom()->fRelative(c, vkit::kXNextSibling)) {
      if (Dom()->fNodeType(c) != vkit::kXElement) continue;
      if (!firstElement) firstElement = c;
      if (seen++ == rank) {
        before = c;
        break;
      }
    }
    if (!before) before = firstElement;
  }
  XMLQ7Doc* targetDoc = useTarget.GetDoc();
  XMLQ7Doc* sourceDoc = useSource.GetDoc();
  const bool sameDocument = targetDoc == sourceDoc;
  XNode placed = sameDocument ? (move ? source : Dom()->fClone(source, 1))
                              : Dom()->fImport(targetDoc->GetDocument(), source, 1);
  if (!placed || !Dom()->fInsert(target, placed, before)) {
    if (placed && placed != source) Dom()->fReleaseNode(placed);
    return Fail(link, kErrCannotPlace, true);
  }
  if (move && !sameDocument) {
    sourceDoc->Unregister(source, true);
    Dom()->fDetach(source);
    Dom()->fReleaseNode(source);
  }
  SetOKVariable(link, true);
  ReturnNodeRef(link, targetDoc, placed);
}

}  // namespace

void do_AppendXMLElement(runtimeq7Link* link) { PlaceElement(link, false); }
void do_InsertXMLElement(runtimeq7Link* link) { PlaceElement(link, true); }

void do_RemoveXMLAttribute(runtimeq7Link* link) {
  XNode element = nullptr;
  StUseXMLQ7Doc use(link, &element, 1);
  if (!element) return Fail(link, 0, false);
  VString name;
  const bool read = GetXMLTextParam(link, 2, name, true, use.GetDoc()->GetSettings(), false);
  // A missing attribute raises -9930 and, being a failure, answers OK 0.
  const bool removed = read && Dom()->fRemoveAttribute(element, name.GetCPointer());
  if (!removed) VXMLMgr::XMLQ7Error(link, 2, kXMLErrNoSuchAttribute);
  SetOKVariable(link, removed);
}

void do_CreateXMLElementArrays(runtimeq7Link* link) {
  XNode element = nullptr;
  StUseXMLQ7Doc use(link, &element, 1);
  if (!element) return Fail(link, 0, true);
  XMLQ7Doc* doc = use.GetDoc();
  VString path;
  GetStringParam(link, 2, path);
  if (!VXMLMgr::IsValidPath(path)) return Fail(link, kXMLErrBadPath, true);
  XNode target = doc->GetTree().FindNode(element, path, true, true);
  if (!target) return Fail(link, 0, true);
  XNode current = target;
  for (vkit::sLONG i = 3; i <= link->fArgumentCount; i += 2) {
    const champvar* names = GetArrayArgumentStorage(link, i);
    const champvar* values = i < link->fArgumentCount ? GetArrayArgumentStorage(link, i + 1) : nullptr;
    if (!names || !IsArrayKind(names->GetKind()) || (i < link->fArgumentCount && (!values || !IsArrayKind(values->GetKind()))) ||
        (values && !IsAttributeValueArrayKind(values->GetKind()))) {
      zsyntax(52, link);
      return Fail(link, 0, true);
    }
    if (!CompatibleKindAndReport(link, *names, kCV_Text)) return Fail(link, 0, true);
    for (vkit::sLONG k = 1; k <= names->GetCount(); ++k) {
      champvar cell;
      bool owned = false;
      VString name, value;
      if (GetArrayCVElem(*names, k, -1, cell, owned) == 0) CVToString(cell, name);
      if (owned) effcv(cell);
      if (values) {
        champvar v;
        bool vOwned = false;
        if (GetArrayCVElem(*values, k, -1, v, vOwned) != 0) return Fail(link, kErrMissingValue, true);
        CvToText(v, value, true, doc->GetSettings(), false);
        if (vOwned) effcv(v);
      }
      if (name.IsNullOrEmpty()) return Fail(link, kXMLErrBadName, true);
      if (!SetOneAttribute(doc, current, name, value)) return Fail(link, 0, true);
    }
  }
  SetOKVariable(link, true);
  ReturnNodeRef(link, doc, target);
}

}  // namespace q7
