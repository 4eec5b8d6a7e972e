// Hands a document's events to an IXMLHandler and the handlers it answers for the
// elements: the one way both readers deliver a document (texts joined up to the next
// element start or end, trimmed with XML_TrimText, the document's handler asked for a
// refusal after each element start, the first error kept).
#pragma once

#include <vector>

#include "platform/markup/IXMLHandler.h"

namespace vkit {

class VXMLHandlerStack {
 public:
  VXMLHandlerStack(IXMLHandler* root, uLONG options);  // retains the root
  ~VXMLHandlerStack();                                 // releases the handlers still open
  VXMLHandlerStack(const VXMLHandlerStack&) = delete;
  VXMLHandlerStack& operator=(const VXMLHandlerStack&) = delete;

  // Opens an element and answers its handler (null when skipped), to which the caller
  // then hands the attributes.
  IXMLHandler* StartElement(const VString& name);
  // After the attributes of an element: false when the document's handler refuses it
  // (its reason is then the error).
  bool Accepts();
  void EndElement(const VString& name);
  void Characters(const UniChar* chars, VIndex length);

  void RecordError(const VString& message);  // the first one is kept
  bool HasError() const { return !fMessage.IsEmpty(); }
  const VString& GetMessage() const { return fMessage; }
  IXMLHandler* GetRoot() const { return fRoot; }

 private:
  void _FlushText();

  std::vector<IXMLHandler*> fStack;
  IXMLHandler* fRoot;
  uLONG fOptions;
  VString fText;
  VString fMessage;
};

}  // namespace vkit
