// Fills a value bag from an XML element: its attributes become text attributes of the bag,
// its child elements child bags (under their element names, in document order), and its
// character data the bag's character-data attribute (VValueBag::CDataAttributeName).
// The runs of text of one element are joined; a text made only of white space is dropped
// when the element also has child elements (it is the document's indentation).
#pragma once

#include <memory>

#include "platform/bedrock/values/VValueBag.h"
#include "platform/markup/IXMLHandler.h"

namespace vkit {

class VXMLBagHandler : public IXMLHandler {
 public:
  // The deepest nesting accepted below the first element; deeper documents are refused
  // (a bag that deep could not even be released without exhausting the stack).
  static constexpr int kMaxDepth = 256;

  explicit VXMLBagHandler(VValueBag* bag);
  ~VXMLBagHandler() override;

  IXMLHandler* StartElement(const VString& elementName) override;
  void EndElement(const VString& elementName) override;
  void SetAttribute(const VString& name, const VString& value) override;
  void SetText(const VString& text) override;
  bool GetRefusal(VString& outMessage) const override;

 protected:
  friend class VXMLBagHandler_UniqueElement;
  // What the handlers of one document share: the refusal, once there is one.
  struct Shared {
    VString fRefusal;
  };
  VXMLBagHandler(VValueBag* bag, std::shared_ptr<Shared> shared, int depth);
  const std::shared_ptr<Shared>& GetShared() const { return fShared; }
  void Refuse(const VString& message) const {
    if (fShared->fRefusal.IsEmpty()) fShared->fRefusal = message;
  }

 private:
  VValueBag* fBag;
  std::shared_ptr<Shared> fShared;
  int fDepth;
  VString fText;
};

}  // namespace vkit
