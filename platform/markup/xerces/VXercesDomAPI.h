// The DOM half of the XML library module (see VXercesModuleAPI.h): documents and nodes
// behind opaque handles, parsed, walked, changed and serialised through plain functions.
// A handle stays valid while its document lives and the node is not released. Texts are
// UTF-16: those answered by pointer belong to the document and stay valid until the node
// changes; computed texts and bytes go to a sink. No function throws: a failure answers
// null or zero.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vkit {

using XDoc = void*;   // a DOM document
using XNode = void*;  // any node of a document (the document node included)

// DOM node types, as the DOM numbers them.
enum EXNodeType : int {
  kXElement = 1,
  kXAttribute = 2,
  kXText = 3,
  kXCData = 4,
  kXEntityReference = 5,
  kXEntity = 6,
  kXProcessingInstruction = 7,
  kXComment = 8,
  kXDocument = 9,
  kXDocumentType = 10,
  kXDocumentFragment = 11,
  kXNotation = 12
};

// Parse flags.
enum : uint32_t {
  kXParseNamespaces = 1u << 0,
  kXParseEntities = 1u << 1,           // keep entity reference nodes
  kXParseValidate = 1u << 2,
  kXParseSchema = 1u << 3,
  kXParseValidateIfSchema = 1u << 4,
  kXParseLoadExternalDTD = 1u << 5,
  kXParseSkipDTDValidation = 1u << 6,
  kXParseValidationErrorAsFatal = 1u << 7,
  kXParseNoDefaultEntityResolution = 1u << 8,  // the library fetches nothing by itself
  kXParseExternalEntitiesAllowed = 1u << 9,    // the resolver is also asked for entities of the content
};

// A resource the resolver hands the parser: bytes (kept alive by the caller until the
// parse ends) under a system identifier, or a local file path.
struct VXercesResource {
  const void* fBytes = nullptr;
  size_t fSize = 0;
  const char16_t* fSystemId = nullptr;  // of the bytes (zero-terminated, kept alive like them)
  const char16_t* fFilePath = nullptr;  // instead of bytes (zero-terminated, kept alive likewise)
};

struct VXercesDomParse {
  // The input: bytes from memory, else a path or URL that the library opens itself.
  const void* fBytes = nullptr;
  size_t fSize = 0;
  const char16_t* fSystemId = nullptr;  // of the bytes
  const char16_t* fEncoding = nullptr;  // overrides what the bytes declare
  const char16_t* fURI = nullptr;
  uint32_t fFlags = 0;
  uint32_t fEntityExpansionLimit = 10000;
  // The schema of elements in no namespace, whatever the document names (or null).
  const char16_t* fNoNamespaceSchemaLocation = nullptr;
  void* fContext = nullptr;
  // An error (severity 1 warning, 2 error, 3 fatal); nonzero goes on. May be null.
  int (*fError)(void* context, int severity, uint64_t line, uint64_t column, const char16_t* message,
                size_t messageLength) = nullptr;
  // An external resource (DTD, schema or, with kXParseExternalEntitiesAllowed, entity);
  // nonzero with outResource filled, zero to refuse it. Null: nothing is resolved here.
  int (*fResolve)(void* context, const char16_t* systemId, const char16_t* baseURI,
                  VXercesResource* outResource) = nullptr;
};

// Which text of a document fDocumentText answers.
enum EXDocText : int {
  kXDocEncoding = 0,  // as its declaration says
  kXDocVersion,
  kXDocURI,
  kXDocTypePublicId,
  kXDocTypeSystemId,
  kXDocTypeName,
};

// Which node fRelative answers.
enum EXRelative : int { kXParent = 0, kXFirstChild, kXLastChild, kXNextSibling, kXPreviousSibling, kXOwnerDocument };

using VXercesSink = void (*)(void* context, const void* data, size_t size);

// A document read event by event (the SAX reader commands): its events and its bytes come
// through these callbacks. Element names are the qualified names (no namespace processing).
using XSaxReader = void*;
struct VXercesSaxEvents {
  void* fContext = nullptr;
  // At most max bytes of the document into the buffer; the count (0 at the end).
  size_t (*fRead)(void* context, void* buffer, size_t max) = nullptr;
  void (*fDeclaration)(void* context, const char16_t* version, const char16_t* encoding,
                       const char16_t* standalone) = nullptr;
  void (*fComment)(void* context, const char16_t* text) = nullptr;
  void (*fProcessingInstruction)(void* context, const char16_t* target, const char16_t* data) = nullptr;
  // Attribute names are given as the document writes them.
  void (*fStartElement)(void* context, const char16_t* localName, const char16_t* prefix,
                        const char16_t* const* attributeNames, const char16_t* const* attributeValues, size_t count,
                        int isEmpty) = nullptr;
  void (*fEndElement)(void* context, const char16_t* localName, const char16_t* prefix) = nullptr;
  void (*fCharacters)(void* context, const char16_t* chars, size_t length, int cdata) = nullptr;
  void (*fEndEntityReference)(void* context, const char16_t* name, const char16_t* value,
                              const char16_t* notation) = nullptr;
  void (*fEndDocument)(void* context) = nullptr;
  // A warning (1), an error (2) or a fatal error (3) with its place.
  void (*fError)(void* context, int severity, uint64_t line, uint64_t column, const char16_t* message) = nullptr;
};

struct VXercesDom {
  // Documents.
  XDoc (*fParse)(const VXercesDomParse* parse);
  // A new document whose root element has the qualified name, in the namespace when given.
  XDoc (*fCreateDocument)(const char16_t* namespaceURI, const char16_t* qualifiedName);
  void (*fReleaseDocument)(XDoc doc);
  XNode (*fDocumentNode)(XDoc doc);
  XNode (*fDocumentElement)(XDoc doc);
  const char16_t* (*fDocumentText)(XDoc doc, int which);
  int (*fSetDeclaration)(XDoc doc, const char16_t* version, int standalone);

  // Nodes.
  int (*fNodeType)(XNode node);
  const char16_t* (*fNodeName)(XNode node);
  const char16_t* (*fLocalName)(XNode node);
  const char16_t* (*fNodeValue)(XNode node);
  int (*fSetNodeValue)(XNode node, const char16_t* value);
  XNode (*fRelative)(XNode node, int which);
  XDoc (*fOwnerDocument)(XNode node);

  // Attributes of an element: the count, -1 for a node without attributes.
  int64_t (*fAttributeCount)(XNode node);
  int (*fAttributeAt)(XNode node, int64_t index, const char16_t** outName, const char16_t** outValue);
  const char16_t* (*fAttribute)(XNode element, const char16_t* name);  // null when absent
  int (*fSetAttribute)(XNode element, const char16_t* name, const char16_t* value);
  int (*fRemoveAttribute)(XNode element, const char16_t* name);
  // Declares the attribute named so (or, by namespace, the local name "id" of the namespace of
  // the attribute named so) an identifier.
  int (*fSetIdAttribute)(XNode element, const char16_t* name, int byNamespace);
  XNode (*fElementById)(XDoc doc, const char16_t* id);

  // Building and changing. fCreateNode kinds: element (a = qualified name, b = namespace or
  // null), text, CDATA and comment (a = the text), processing instruction (a target, b data).
  XNode (*fCreateNode)(XDoc doc, int type, const char16_t* a, const char16_t* b);
  int (*fInsert)(XNode parent, XNode child, XNode before);  // at the end when before is null
  int (*fDetach)(XNode node);                               // from its parent
  void (*fReleaseNode)(XNode node);                         // a detached node and its descendants
  XNode (*fRename)(XNode node, const char16_t* name);       // the renamed node (maybe a new one)
  XNode (*fImport)(XDoc doc, XNode node, int deep);

  // Writes the node (the whole document for a document node) through the LS serializer with
  // the byte order mark parameter on and "\n" line ends.
  int (*fSerialize)(XNode node, int prettyPrint, const char16_t* encoding, VXercesSink sink, void* context);
  int (*fIsValidName)(const char16_t* name, size_t length);
  XNode (*fClone)(XNode node, int deep);
  // A new document type (identifiers may be null) in place of the document's, or before its
  // first child; the old one is freed.
  XNode (*fSetDocumentType)(XDoc doc, const char16_t* name, const char16_t* publicId, const char16_t* systemId);
  // A new element for the parent, not attached yet, in the namespace its prefix (or, without
  // one, the default namespace) has there; null for a name XML cannot carry.
  XNode (*fCreateChildElement)(XNode parent, const char16_t* qualifiedName);
  // The namespace of the prefix (null: the default one) in scope at the node, or null.
  const char16_t* (*fLookupNamespace)(XNode node, const char16_t* prefix);

  // Progressive reading: a reader over the events (which must outlive it) under the system
  // identifier; without externalEntities nothing outside the document is read.
  XSaxReader (*fSaxOpen)(const char16_t* systemId, int externalEntities, const VXercesSaxEvents* events);
  // One parse step: 1 while the document goes on, 0 at its end or after a failure, -1 when
  // the library threw (the reason went to fError).
  int (*fSaxNext)(XSaxReader reader);
  void (*fSaxClose)(XSaxReader reader);
};

}  // namespace vkit
