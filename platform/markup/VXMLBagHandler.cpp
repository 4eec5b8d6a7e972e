#include "platform/markup/VXMLBagHandler.h"

namespace vkit {

namespace {

bool IsXMLSpace(UniChar c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

VXMLBagHandler::VXMLBagHandler(VValueBag* bag) : VXMLBagHandler(bag, std::make_shared<Shared>(), 0) {}

VXMLBagHandler::VXMLBagHandler(VValueBag* bag, std::shared_ptr<Shared> shared, int depth)
    : fBag(bag), fShared(std::move(shared)), fDepth(depth) {
  if (fBag) fBag->Retain();
}

VXMLBagHandler::~VXMLBagHandler() {
  if (fBag) fBag->Release();
}

IXMLHandler* VXMLBagHandler::StartElement(const VString& elementName) {
  if (!fBag) return nullptr;
  if (fDepth >= kMaxDepth) {
    Refuse(VString("the elements are nested more than ") + VString::FromLongValue(kMaxDepth) +
           VString(" levels deep"));
    return nullptr;
  }
  VValueBag* child = fBag->AddElement(elementName);
  return new VXMLBagHandler(child, fShared, fDepth + 1);
}

void VXMLBagHandler::EndElement(const VString&) {
  if (!fBag || fText.IsEmpty()) return;
  bool blank = true;
  for (UniChar c : fText.View())
    if (!IsXMLSpace(c)) {
      blank = false;
      break;
    }
  if (!(blank && fBag->GetElementNamesCount() > 0)) fBag->SetString(VValueBag::CDataAttributeName(), fText);
  fText.Clear();
}

void VXMLBagHandler::SetAttribute(const VString& name, const VString& value) {
  if (fBag) fBag->SetString(name, value);
}

void VXMLBagHandler::SetText(const VString& text) { fText += text; }

bool VXMLBagHandler::GetRefusal(VString& outMessage) const {
  outMessage = fShared->fRefusal;
  return !outMessage.IsEmpty();
}

}  // namespace vkit
