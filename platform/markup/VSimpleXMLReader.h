// Reads plain XML documents without the XML library: ASCII only, an optional declaration
// of version 1.0 in UTF-8, comments, elements with attributes, and texts without entity
// or character references. That is what the program's own small resource files hold,
// and the library costs milliseconds to start.
//
// The reader only takes what it knows to be well-formed and what it reads exactly as the
// library would: anything else (a reference, a DOCTYPE, CDATA, a processing instruction,
// any error) is declined and left to the library, so that errors are reported by one
// parser only.
#pragma once

#include <string_view>

namespace vkit {

class VXMLHandlerStack;

class VSimpleXMLReader {
 public:
  // True when the document is plain and well-formed.
  static bool Handles(std::string_view bytes);
  // The events of a document Handles took; stops when the document's handler refuses.
  static void Deliver(std::string_view bytes, VXMLHandlerStack& stack);
};

}  // namespace vkit
