// Parsing into DOM documents as the commands parse: the validation modes, the resolver of
// the DTDs, schemas and entities a document names, and the parse report. Apart from the
// language engine, so that outside bytes can be fuzzed through it.
#pragma once

#include <functional>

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
  bool fExternalEntities = false;   // the process's entity option
};

// Told of the first error or fatal error (the report holds it).
using DOMParseFailure = std::function<void(const XMLParseReport&)>;

// Parses; the document, or null after an error or when the input gives no document
// element. The report receives the last message.
XDoc ParseDOM(const DOMParseInput& input, XMLParseReport& report, const DOMParseFailure& onFailure);

// Parses "<root>" + text + "</root>" without validation (the parent's default namespace in
// scope) and inserts copies of the root's children into the parent before the node (at the
// end without one); false when the text is empty or does not parse.
bool AppendOrInsertXMLDocumentFragment(const vkit::VString& text, XNode parent, XNode before);

}  // namespace q7
