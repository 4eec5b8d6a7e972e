#include "platform/markup/VXMLBagHandler_UniqueElement.h"

namespace vkit {

VXMLBagHandler_UniqueElement::VXMLBagHandler_UniqueElement(VValueBag* bag, const VString& elementName)
    : VXMLBagHandler(nullptr), fRootBag(bag), fElementName(elementName) {
  if (fRootBag) fRootBag->Retain();
}

VXMLBagHandler_UniqueElement::~VXMLBagHandler_UniqueElement() {
  if (fRootBag) fRootBag->Release();
}

IXMLHandler* VXMLBagHandler_UniqueElement::StartElement(const VString& elementName) {
  if (!fRootBag) return nullptr;
  if (!elementName.EqualToStringRaw(fElementName)) {
    Refuse(VString("the root element is \"") + elementName + VString("\", not \"") + fElementName +
           VString("\""));
    return nullptr;
  }
  // The root's handler shares this handler's refusal, so that a refusal deeper down
  // reaches the parser through the document handler.
  return new VXMLBagHandler(fRootBag, GetShared(), 0);
}

}  // namespace vkit
