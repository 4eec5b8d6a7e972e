// The SAX handler on which the XML import is built: it forwards the parser's events to a
// stack of per-element handlers (XML_Handlers). Each start tag asks the current handler for
// its child's handler (a plain XML_Handlers, which ignores everything inside, when it has
// none) and pushes it; each end tag pops and deletes one.
#pragma once

#include <cstdint>

#include "importexport/XML_Handlers.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class SAX_Handlers {
 public:
  // The import installs its root handler with SetCurrentHandler after construction.
  SAX_Handlers() = default;
  virtual ~SAX_Handlers();
  SAX_Handlers(const SAX_Handlers&) = delete;
  SAX_Handlers& operator=(const SAX_Handlers&) = delete;

  void SetCurrentHandler(XML_Handlers* handler) { fCurrent = handler; }
  XML_Handlers* GetCurrentHandler() const { return fCurrent; }

  void startElement(const char16_t* name, size_t length);
  void endElement(const char16_t* name, size_t length);
  void characters(const char16_t* chars, uint64_t length);
  // Pops back to the root handler.
  void resetDocument();
  // Parse problems with their place; nothing here (the import overrides them).
  virtual void warning(const vkit::VString& message, uint64_t line, uint64_t column) {}
  virtual void error(const vkit::VString& message, uint64_t line, uint64_t column) {}
  virtual void fatalError(const vkit::VString& message, uint64_t line, uint64_t column) {}

  // Parses the bytes (no namespace processing, nothing outside the document fetched) into
  // the handlers; false when the library cannot be loaded or the parse failed.
  bool Parse(const void* bytes, size_t size);

 private:
  XML_Handlers* fCurrent = nullptr;
};

}  // namespace q7
