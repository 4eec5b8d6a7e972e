// Fills a value bag from the root element of a document, which must have the given name:
// the root's attributes, texts and children go into the bag itself (as VXMLBagHandler
// does). A root of another name makes the parse fail.
#pragma once

#include "platform/markup/VXMLBagHandler.h"

namespace vkit {

class VXMLBagHandler_UniqueElement : public VXMLBagHandler {
 public:
  VXMLBagHandler_UniqueElement(VValueBag* bag, const VString& elementName);
  ~VXMLBagHandler_UniqueElement() override;

  // Called for the root element only (the handler stands for the document).
  IXMLHandler* StartElement(const VString& elementName) override;
  void EndElement(const VString&) override {}
  void SetAttribute(const VString&, const VString&) override {}
  void SetText(const VString&) override {}

 private:
  VValueBag* fRootBag;
  VString fElementName;
};

}  // namespace vkit
