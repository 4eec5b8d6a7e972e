// Receives the content of an XML document from VXMLParser, one element at a time.
// StartElement answers the handler of the child element (retained; the parser releases it
// when the element ends), or nullptr to skip the child and everything in it.
#pragma once

#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/text/VString.h"

namespace vkit {

class IXMLHandler : public IRefCountable {
 public:
  virtual IXMLHandler* StartElement(const VString& elementName) = 0;
  virtual void EndElement(const VString& elementName) {}
  virtual void SetAttribute(const VString& name, const VString& value) {}
  // Character data of the element (called once per run of text; runs may be split).
  virtual void SetText(const VString& text) {}
  // A handler that finds the document unacceptable (a root element of the wrong name, too
  // deep a nesting) answers true with the reason; the parser, which asks the document's
  // handler after each element start, then stops and fails with that reason.
  virtual bool GetRefusal(VString& outMessage) const { return false; }

  // Entities and DTDs whose system id starts with baseURI are read from localFolder
  // (a POSIX folder path) instead of being fetched.
  void SetEntitiesLocalFolder(const VString& baseURI, const VString& localFolder) {
    fEntitiesBaseURI = baseURI;
    fEntitiesLocalFolder = localFolder;
  }
  const VString& GetEntitiesBaseURI() const { return fEntitiesBaseURI; }
  const VString& GetEntitiesLocalFolder() const { return fEntitiesLocalFolder; }

 private:
  VString fEntitiesBaseURI;
  VString fEntitiesLocalFolder;
};

// Accepts any document and keeps nothing: used to check that a document parses (and
// validates, with the validation option).
class VNullXMLHandler : public IXMLHandler {
 public:
  IXMLHandler* StartElement(const VString&) override {
    Retain();
    return this;
  }
};

}  // namespace vkit
