// Parsing into DOM documents for the commands: the validation modes, the resolver of the
// DTDs, schemas and entities a document names, and the report of the first error as a
// language error with its line and column.
#pragma once

#include <memory>

#include "language/engine/context/RuntimeLink.h"
#include "platform/bedrock/text/VString.h"
#include "xml/dom/XMLQ7Doc.h"

namespace q7 {

enum class EXMLValidation { None, DTDAndSchema, DTD, Schema, ValidationOnly };

struct DOMParseInput {
  const void* fBytes = nullptr;  // from memory,
  size_t fSize = 0;
  const char16_t* fEncoding = nullptr;
  vkit::VString fSystemId;       // of the bytes ("Blob" when empty)
  vkit::VString fURI;            // else a path
  EXMLValidation fMode = EXMLValidation::None;
  vkit::VString fExplicitResource;  // the DTD or schema of the command's third argument
  bool fFromFile = false;           // the settings of the file command (else of memory)
};

// Parses; the document, or null once the first error was raised (-9935) or when the input
// gives no document element. The report receives the last message.
XDoc ParseDOMForCommand(runtimeq7Link* link, const DOMParseInput& input, XMLParseReport& report);

// The mode of the validation argument (2) and the DTD or schema argument (3).
EXMLValidation GetValidationMode(runtimeq7Link* link, bool fromFile, vkit::VString& outExplicit);

// Parses "<root>" + text + "</root>" without validation and inserts copies of the root's
// children into the parent before the node (at the end without one); false when the text is
// empty or does not parse.
bool AppendOrInsertXMLDocumentFragment(runtimeq7Link* link, const vkit::VString& text, XNode parent, XNode before,
                                       std::vector<XNode>* outInserted = nullptr);

}  // namespace q7
