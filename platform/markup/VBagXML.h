// Value bags to and from XML documents.
//
// Reading fills a bag from the root element of a document, which must carry the given
// name (VXMLBagHandler_UniqueElement): attributes become text attributes, child elements
// child bags, texts the character-data attribute. Writing gives a whole document (the XML
// declaration, an optional DOCTYPE, the root element) that reads back into an equal bag:
// every text, with its markup characters, line ends and non-ASCII characters, comes back
// exactly. Three things cannot: an empty element text (XML has no empty text, so it reads
// back as no text), white space alone beside child elements (read as indentation), and
// values other than texts, which come back as their text forms.
#pragma once

#include <string_view>

#include "platform/bedrock/errors/VError.h"
#include "platform/bedrock/values/VValueBag.h"
#include "platform/markup/VXMLErrors.h"
#include "platform/markup/VXMLParser.h"

namespace vkit {

class VFile;
class VFolder;

// Fills bag (emptied first) from a document given as a text, as bytes (UTF-8 or the
// document's declared encoding) or as a file. options are the parser's (XML_TrimText,
// XML_ValidateDTD). DTDs and entities whose system id begins with dtdBaseURI are read
// from localDTDFolder; no other outside entity is ever read. Errors are pushed on the
// error stack and returned; the bag is then left empty.
VError LoadBagFromXML(const VString& text, const VString& rootName, VValueBag& bag, uLONG options = XML_Default,
                      const VString& dtdBaseURI = VString(), const VFolder* localDTDFolder = nullptr);
VError LoadBagFromXML(std::string_view bytes, const VString& rootName, VValueBag& bag, uLONG options = XML_Default,
                      const VString& dtdBaseURI = VString(), const VFolder* localDTDFolder = nullptr);
VError LoadBagFromXML(const VFile& file, const VString& rootName, VValueBag& bag, uLONG options = XML_Default,
                      const VString& dtdBaseURI = VString(), const VFolder* localDTDFolder = nullptr);
// UTF-8 text given as a C string goes to the bytes form.
inline VError LoadBagFromXML(const char* utf8, const VString& rootName, VValueBag& bag, uLONG options = XML_Default,
                             const VString& dtdBaseURI = VString(), const VFolder* localDTDFolder = nullptr) {
  return LoadBagFromXML(std::string_view(utf8 ? utf8 : ""), rootName, bag, options, dtdBaseURI, localDTDFolder);
}

// Writes the bag as a document whose root element is rootName: the declaration
// (version 1.0, encoding UTF-8: save the text as UTF-8), then, when docTypeName is given,
// "<!DOCTYPE rootName SYSTEM "docTypeName">", then the elements, one to a line and
// indented with tabs when pretty. Fails with VE_XML_CANNOT_WRITE (out emptied) when a
// name is not an XML name or a text holds a character XML 1.0 cannot carry (control
// characters other than tab and line ends, unpaired surrogates, U+FFFE, U+FFFF).
VError WriteBagToXML(const VValueBag& bag, const VString& rootName, VString& out, bool pretty = true,
                     const VString& docTypeName = VString());

}  // namespace vkit
