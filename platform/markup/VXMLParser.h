// XML parsing on Xerces-C (SAX2), delivered to an IXMLHandler. Plain documents are read
// without it (VSimpleXMLReader); the library itself lives in a module loaded on first need
// (VXercesModuleLoader), and fails with VE_XML_LIBRARY_NOT_LOADED when it cannot be loaded.
//
// Safety: external entities and DTDs are never fetched from the network or read from
// arbitrary paths. An entity whose system id starts with the handler's base URI is read
// from the handler's local folder (the name must stay inside that folder); every other
// external entity is replaced by nothing. Entity expansion is bounded.
#pragma once

#include <string_view>

#include "platform/bedrock/errors/VError.h"
#include "platform/markup/IXMLHandler.h"

namespace vkit {

enum : uLONG {
  XML_Default = 0,
  XML_TrimText = 2,       // leading and trailing white space of texts is dropped; blank texts are not reported
  XML_ValidateDTD = 8,    // the document is validated against its DTD (read from the local folder)
  XML_FullParser = 16,    // always through the XML library, even a plain document (see VSimpleXMLReader)
};

class VXMLParser {
 public:
  // Initializes and terminates the XML library for the process (counted; the first Init
  // loads its module if needed and starts it, the last DeInit stops it). Parse initializes
  // on demand. Init is false when the module cannot be loaded or the library cannot start.
  static bool Init();
  static void DeInit();

  // Parses a document held in memory (UTF-8 or with its own declared encoding) or a text.
  // Errors are pushed on the error stack (VE_XML_PARSE with the line, column and message)
  // and returned.
  static VError Parse(std::string_view bytes, IXMLHandler* handler, uLONG options = XML_Default);
  static VError Parse(const VString& text, IXMLHandler* handler, uLONG options = XML_Default);
  static VError ParseFile(const VString& posixPath, IXMLHandler* handler, uLONG options = XML_Default);
};

}  // namespace vkit
