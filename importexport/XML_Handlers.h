// The per-element handler of the XML import: each open element of an imported document has
// one, which gives the handlers of its child elements and takes the element's characters.
// This base ignores its element and everything inside it. The handler stack that drives it
// is the XML library's SAX_Handlers, which sets the parent pointer when it pushes a handler
// and deletes the handler when its element ends.
#pragma once

#include <cstdint>

#include "platform/bedrock/text/VString.h"

namespace q7 {

class XML_Handlers {
 public:
  XML_Handlers() = default;
  virtual ~XML_Handlers();
  XML_Handlers(const XML_Handlers&) = delete;
  XML_Handlers& operator=(const XML_Handlers&) = delete;

  // The handler of a child element (owned by the caller from then on), or null to ignore it.
  virtual XML_Handlers* GetNewHandler(const vkit::VString& name);
  virtual void characters(const char16_t* chars, uint32_t length);

  XML_Handlers* GetParent() const { return fParent; }
  void SetParent(XML_Handlers* parent) { fParent = parent; }

 private:
  XML_Handlers* fParent = nullptr;
};

}  // namespace q7
