// Inside the XML library module: the DOM functions of VXercesDomAPI.h on Xerces-C.
#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/Wrapper4InputSource.hpp>
#include <xercesc/parsers/AbstractDOMParser.hpp>
#include <xercesc/util/XMLChar.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <memory>
#include <string>

#include "platform/markup/xerces/VXercesDomAPI.h"
#include "platform/markup/xerces/VXercesSaxFunctions.h"

namespace vkit {

namespace xc = XERCES_CPP_NAMESPACE;

namespace {

xc::DOMNode* N(XNode node) { return static_cast<xc::DOMNode*>(node); }
xc::DOMDocument* D(XDoc doc) { return static_cast<xc::DOMDocument*>(doc); }
// Every node crosses as its DOMNode subobject: a document or element pointer converted
// straight to void* would point elsewhere in classes of several bases.
XNode X(xc::DOMNode* node) { return node; }
xc::DOMElement* E(XNode node) {
  xc::DOMNode* n = N(node);
  return n && n->getNodeType() == xc::DOMNode::ELEMENT_NODE ? static_cast<xc::DOMElement*>(n) : nullptr;
}

class ErrorHandler : public xc::DOMErrorHandler {
 public:
  explicit ErrorHandler(const VXercesDomParse& parse) : fParse(parse) {}
  bool handleError(const xc::DOMError& error) override {
    fFailed = fFailed || error.getSeverity() != xc::DOMError::DOM_SEVERITY_WARNING;
    if (!fParse.fError) return error.getSeverity() == xc::DOMError::DOM_SEVERITY_WARNING;
    const XMLCh* message = error.getMessage() ? error.getMessage() : u"";
    const xc::DOMLocator* where = error.getLocation();
    return fParse.fError(fParse.fContext, int(error.getSeverity()), where ? where->getLineNumber() : 0,
                         where ? where->getColumnNumber() : 0, message, xc::XMLString::stringLen(message)) != 0;
  }
  bool fFailed = false;

 private:
  const VXercesDomParse& fParse;
};

// Notes when the content has begun: a resource asked for after that is an external entity
// of the content, not part of the document type.
class ContentWatch : public xc::DOMLSParserFilter {
 public:
  FilterAction startElement(xc::DOMElement*) override {
    fContentStarted = true;
    return FILTER_ACCEPT;
  }
  FilterAction acceptNode(xc::DOMNode*) override { return FILTER_ACCEPT; }
  xc::DOMNodeFilter::ShowType getWhatToShow() const override { return xc::DOMNodeFilter::SHOW_ELEMENT; }
  bool fContentStarted = false;
};

class Resolver : public xc::DOMLSResourceResolver {
 public:
  Resolver(const VXercesDomParse& parse, const ContentWatch& watch) : fParse(parse), fWatch(watch) {}
  xc::DOMLSInput* resolveResource(const XMLCh*, const XMLCh*, const XMLCh*, const XMLCh* systemId,
                                  const XMLCh* baseURI) override {
    const bool allowed = fParse.fResolve && (!fWatch.fContentStarted || (fParse.fFlags & kXParseExternalEntitiesAllowed));
    VXercesResource resource;
    if (allowed && fParse.fResolve(fParse.fContext, systemId ? systemId : u"", baseURI ? baseURI : u"", &resource)) {
      if (resource.fFilePath) return new xc::Wrapper4InputSource(new xc::LocalFileInputSource(resource.fFilePath));
      auto* source = new xc::MemBufInputSource(static_cast<const XMLByte*>(resource.fBytes), resource.fSize,
                                               resource.fSystemId ? resource.fSystemId : u"", false);
      return new xc::Wrapper4InputSource(source);
    }
    // Refused: an empty resource, so that the library fetches nothing by itself.
    static const XMLByte kNothing[1] = {0};
    auto* source = new xc::MemBufInputSource(kNothing, 0, systemId ? systemId : u"", false);
    return new xc::Wrapper4InputSource(source);
  }

 private:
  const VXercesDomParse& fParse;
  const ContentWatch& fWatch;
};

xc::DOMImplementationLS* LS() {
  return dynamic_cast<xc::DOMImplementationLS*>(xc::DOMImplementationRegistry::getDOMImplementation(u"LS"));
}

void Set(xc::DOMConfiguration* config, const XMLCh* name, bool value) {
  if (config->canSetParameter(name, value)) config->setParameter(name, value);
}

XDoc Parse(const VXercesDomParse* p) {
  if (!p) return nullptr;
  try {
    xc::DOMImplementationLS* ls = LS();
    if (!ls) return nullptr;
    std::unique_ptr<xc::DOMLSParser, void (*)(xc::DOMLSParser*)> parser(
        ls->createLSParser(xc::DOMImplementationLS::MODE_SYNCHRONOUS, nullptr), [](xc::DOMLSParser* x) { x->release(); });
    xc::DOMConfiguration* config = parser->getDomConfig();
    const uint32_t f = p->fFlags;
    Set(config, xc::XMLUni::fgDOMNamespaces, f & kXParseNamespaces);
    Set(config, xc::XMLUni::fgDOMEntities, f & kXParseEntities);
    Set(config, xc::XMLUni::fgXercesValidationErrorAsFatal, f & kXParseValidationErrorAsFatal);
    Set(config, xc::XMLUni::fgXercesContinueAfterFatalError, false);
    Set(config, xc::XMLUni::fgXercesDisableDefaultEntityResolution, f & kXParseNoDefaultEntityResolution);
    Set(config, xc::XMLUni::fgDOMValidate, f & kXParseValidate);
    Set(config, xc::XMLUni::fgXercesSchema, f & kXParseSchema);
    Set(config, xc::XMLUni::fgDOMValidateIfSchema, f & kXParseValidateIfSchema);
    Set(config, xc::XMLUni::fgXercesLoadExternalDTD, f & kXParseLoadExternalDTD);
    Set(config, xc::XMLUni::fgXercesSkipDTDValidation, f & kXParseSkipDTDValidation);
    if (p->fNoNamespaceSchemaLocation)
      config->setParameter(xc::XMLUni::fgXercesSchemaExternalNoNameSpaceSchemaLocation,
                           const_cast<char16_t*>(p->fNoNamespaceSchemaLocation));
    xc::SecurityManager security;
    security.setEntityExpansionLimit(p->fEntityExpansionLimit ? p->fEntityExpansionLimit : 10000);
    config->setParameter(xc::XMLUni::fgXercesSecurityManager, &security);
    ErrorHandler errors(*p);
    config->setParameter(xc::XMLUni::fgDOMErrorHandler, static_cast<xc::DOMErrorHandler*>(&errors));
    ContentWatch watch;
    Resolver resolver(*p, watch);
    parser->setFilter(&watch);
    config->setParameter(xc::XMLUni::fgDOMResourceResolver, static_cast<xc::DOMLSResourceResolver*>(&resolver));
    xc::DOMDocument* doc = nullptr;
    try {
      if (p->fBytes || !p->fURI) {
        static const XMLByte kEmpty[1] = {0};
        xc::MemBufInputSource source(p->fBytes ? static_cast<const XMLByte*>(p->fBytes) : kEmpty,
                                     p->fBytes ? p->fSize : 0, p->fSystemId ? p->fSystemId : u"", false);
        if (p->fEncoding) source.setEncoding(p->fEncoding);
        xc::Wrapper4InputSource input(&source, false);
        doc = parser->parse(&input);
      } else {
        doc = parser->parseURI(p->fURI);
      }
    } catch (const xc::XMLException& e) {
      if (p->fError) p->fError(p->fContext, 3, e.getSrcLine(), 0, e.getMessage(), xc::XMLString::stringLen(e.getMessage()));
      errors.fFailed = true;
    } catch (const xc::DOMException& e) {
      if (p->fError) p->fError(p->fContext, 3, 0, 0, e.getMessage(), xc::XMLString::stringLen(e.getMessage()));
      errors.fFailed = true;
    }
    parser->setFilter(nullptr);
    if (!doc || errors.fFailed) return nullptr;
    // The caller owns the document from now on; the parser goes.
    auto* owner = dynamic_cast<xc::AbstractDOMParser*>(parser.get());
    if (!owner) return nullptr;
    owner->adoptDocument();
    return doc;
  } catch (...) {
    return nullptr;
  }
}

XDoc CreateDocument(const char16_t* ns, const char16_t* qname) {
  try {
    xc::DOMImplementation* core = xc::DOMImplementationRegistry::getDOMImplementation(u"Core");
    if (!core || !qname || !xc::XMLChar1_0::isValidName(qname, xc::XMLString::stringLen(qname))) return nullptr;
    return core->createDocument(ns && *ns ? ns : nullptr, qname, nullptr);
  } catch (...) {
    return nullptr;
  }
}

void ReleaseDocument(XDoc doc) {
  try {
    if (doc) D(doc)->release();
  } catch (...) {
  }
}

XNode DocumentNode(XDoc doc) { return doc ? static_cast<xc::DOMNode*>(D(doc)) : nullptr; }
XNode DocumentElement(XDoc doc) {
  try {
    return doc ? X(D(doc)->getDocumentElement()) : nullptr;
  } catch (...) {
    return nullptr;
  }
}

const char16_t* DocumentText(XDoc doc, int which) {
  if (!doc) return nullptr;
  try {
    xc::DOMDocument* d = D(doc);
    const xc::DOMDocumentType* type = d->getDoctype();
    switch (which) {
      case kXDocEncoding: return d->getXmlEncoding();
      case kXDocVersion: return d->getXmlVersion();
      case kXDocURI: return d->getDocumentURI();
      case kXDocTypePublicId: return type ? type->getPublicId() : nullptr;
      case kXDocTypeSystemId: return type ? type->getSystemId() : nullptr;
      case kXDocTypeName: return type ? type->getName() : nullptr;
      default: return nullptr;
    }
  } catch (...) {
    return nullptr;
  }
}

int SetDeclaration(XDoc doc, const char16_t* version, int standalone) {
  try {
    if (!doc) return 0;
    if (version && *version) D(doc)->setXmlVersion(version);
    D(doc)->setXmlStandalone(standalone != 0);
    return 1;
  } catch (...) {
    return 0;
  }
}

int NodeType(XNode node) { return node ? int(N(node)->getNodeType()) : 0; }
const char16_t* NodeName(XNode node) { return node ? N(node)->getNodeName() : nullptr; }
const char16_t* LocalName(XNode node) { return node ? N(node)->getLocalName() : nullptr; }
const char16_t* NodeValue(XNode node) { return node ? N(node)->getNodeValue() : nullptr; }

int SetNodeValue(XNode node, const char16_t* value) {
  try {
    if (!node) return 0;
    N(node)->setNodeValue(value ? value : u"");
    return 1;
  } catch (...) {
    return 0;
  }
}

XNode Relative(XNode node, int which) {
  if (!node) return nullptr;
  xc::DOMNode* n = N(node);
  switch (which) {
    case kXParent: return n->getParentNode();
    case kXFirstChild: return n->getFirstChild();
    case kXLastChild: return n->getLastChild();
    case kXNextSibling: return n->getNextSibling();
    case kXPreviousSibling: return n->getPreviousSibling();
    case kXOwnerDocument: return X(n->getOwnerDocument());
    default: return nullptr;
  }
}

XDoc OwnerDocument(XNode node) {
  if (!node) return nullptr;
  if (N(node)->getNodeType() == xc::DOMNode::DOCUMENT_NODE) return static_cast<xc::DOMDocument*>(N(node));
  return N(node)->getOwnerDocument();
}

int64_t AttributeCount(XNode node) {
  const xc::DOMNamedNodeMap* map = node ? N(node)->getAttributes() : nullptr;
  return map ? int64_t(map->getLength()) : -1;
}

int AttributeAt(XNode node, int64_t index, const char16_t** outName, const char16_t** outValue) {
  const xc::DOMNamedNodeMap* map = node ? N(node)->getAttributes() : nullptr;
  if (!map || index < 0 || uint64_t(index) >= map->getLength()) return 0;
  const xc::DOMNode* a = map->item(XMLSize_t(index));
  if (!a) return 0;
  if (outName) *outName = a->getNodeName();
  if (outValue) *outValue = a->getNodeValue();
  return 1;
}

const char16_t* Attribute(XNode element, const char16_t* name) {
  xc::DOMElement* e = E(element);
  const xc::DOMAttr* a = e && name ? e->getAttributeNode(name) : nullptr;
  return a ? a->getValue() : nullptr;
}

int SetAttribute(XNode element, const char16_t* name, const char16_t* value) {
  try {
    xc::DOMElement* e = E(element);
    if (!e || !name) return 0;
    e->setAttribute(name, value ? value : u"");
    return 1;
  } catch (...) {
    return 0;
  }
}

int RemoveAttribute(XNode element, const char16_t* name) {
  try {
    xc::DOMElement* e = E(element);
    if (!e || !name || !e->getAttributeNode(name)) return 0;
    e->removeAttribute(name);
    return 1;
  } catch (...) {
    return 0;
  }
}

int SetIdAttribute(XNode element, const char16_t* name, int /*byNamespace*/) {
  try {
    xc::DOMElement* e = E(element);
    xc::DOMAttr* a = e && name ? e->getAttributeNode(name) : nullptr;
    if (!a) return 0;
    // By namespace, the attribute of that namespace with the local name "id" is the same
    // node as the one named so ("xml:id"), also in a document built without namespaces.
    e->setIdAttributeNode(a, true);
    return 1;
  } catch (...) {
    return 0;
  }
}

XNode ElementById(XDoc doc, const char16_t* id) {
  try {
    return doc && id ? X(D(doc)->getElementById(id)) : nullptr;
  } catch (...) {
    return nullptr;
  }
}

XNode CreateNode(XDoc doc, int type, const char16_t* a, const char16_t* b) {
  try {
    if (!doc || !a) return nullptr;
    xc::DOMDocument* d = D(doc);
    switch (type) {
      case kXElement:
        if (!xc::XMLChar1_0::isValidName(a, xc::XMLString::stringLen(a))) return nullptr;
        return X(b && *b ? d->createElementNS(b, a) : d->createElement(a));
      case kXText: return X(d->createTextNode(a));
      case kXCData: return X(d->createCDATASection(a));
      case kXComment: return X(d->createComment(a));
      case kXProcessingInstruction: return X(d->createProcessingInstruction(a, b ? b : u""));
      default: return nullptr;
    }
  } catch (...) {
    return nullptr;
  }
}

int Insert(XNode parent, XNode child, XNode before) {
  try {
    if (!parent || !child) return 0;
    N(parent)->insertBefore(N(child), N(before));
    return 1;
  } catch (...) {
    return 0;
  }
}

int Detach(XNode node) {
  try {
    xc::DOMNode* parent = node ? N(node)->getParentNode() : nullptr;
    if (!parent) return 0;
    parent->removeChild(N(node));
    return 1;
  } catch (...) {
    return 0;
  }
}

void ReleaseNode(XNode node) {
  try {
    if (node && !N(node)->getParentNode()) N(node)->release();
  } catch (...) {
  }
}

XNode Rename(XNode node, const char16_t* name) {
  try {
    if (!node || !name || !xc::XMLChar1_0::isValidName(name, xc::XMLString::stringLen(name))) return nullptr;
    xc::DOMNode* n = N(node);
    return X(n->getOwnerDocument()->renameNode(n, n->getNamespaceURI(), name));
  } catch (...) {
    return nullptr;
  }
}

XNode Import(XDoc doc, XNode node, int deep) {
  try {
    return doc && node ? X(D(doc)->importNode(N(node), deep != 0)) : nullptr;
  } catch (...) {
    return nullptr;
  }
}

int Serialize(XNode node, int prettyPrint, const char16_t* encoding, VXercesSink sink, void* context) {
  try {
    xc::DOMImplementationLS* ls = LS();
    if (!ls || !node || !sink) return 0;
    std::unique_ptr<xc::DOMLSSerializer, void (*)(xc::DOMLSSerializer*)> writer(
        ls->createLSSerializer(), [](xc::DOMLSSerializer* x) { x->release(); });
    std::unique_ptr<xc::DOMLSOutput, void (*)(xc::DOMLSOutput*)> output(ls->createLSOutput(),
                                                                        [](xc::DOMLSOutput* x) { x->release(); });
    xc::DOMConfiguration* config = writer->getDomConfig();
    Set(config, xc::XMLUni::fgDOMWRTFormatPrettyPrint, prettyPrint != 0);
    // Without this, the library's pretty printing puts blank lines between elements.
    Set(config, xc::XMLUni::fgDOMWRTXercesPrettyPrint, false);
    Set(config, xc::XMLUni::fgDOMWRTBOM, true);
    writer->setNewLine(u"\n");
    xc::MemBufFormatTarget target(1023);
    output->setByteStream(&target);
    output->setEncoding(encoding && *encoding ? encoding : u"UTF-8");
    if (!writer->write(N(node), output.get())) return 0;
    sink(context, target.getRawBuffer(), target.getLen());
    return 1;
  } catch (...) {
    return 0;
  }
}

int IsValidName(const char16_t* name, size_t length) {
  return name && length > 0 && xc::XMLChar1_0::isValidName(name, length) ? 1 : 0;
}

XNode Clone(XNode node, int deep) {
  try {
    return node ? X(N(node)->cloneNode(deep != 0)) : nullptr;
  } catch (...) {
    return nullptr;
  }
}

XNode SetDocumentType(XDoc doc, const char16_t* name, const char16_t* publicId, const char16_t* systemId) {
  try {
    xc::DOMImplementation* core = xc::DOMImplementationRegistry::getDOMImplementation(u"Core");
    if (!doc || !core || !name) return nullptr;
    xc::DOMDocumentType* type = core->createDocumentType(name, publicId && *publicId ? publicId : nullptr,
                                                         systemId && *systemId ? systemId : nullptr);
    xc::DOMDocument* d = D(doc);
    if (xc::DOMDocumentType* old = d->getDoctype()) {
      d->replaceChild(type, old);
      old->release();
    } else {
      d->insertBefore(type, d->getFirstChild());
    }
    return X(type);
  } catch (...) {
    return nullptr;
  }
}

const char16_t* LookupNamespace(XNode node, const char16_t* prefix) {
  try {
    return node ? N(node)->lookupNamespaceURI(prefix && *prefix ? prefix : nullptr) : nullptr;
  } catch (...) {
    return nullptr;
  }
}

XNode CreateChildElement(XNode parent, const char16_t* name) {
  try {
    if (!parent || !name || !xc::XMLChar1_0::isValidName(name, xc::XMLString::stringLen(name))) return nullptr;
    xc::DOMDocument* d = N(parent)->getNodeType() == xc::DOMNode::DOCUMENT_NODE
                             ? static_cast<xc::DOMDocument*>(N(parent))
                             : N(parent)->getOwnerDocument();
    const std::u16string qname(name);
    const size_t colon = qname.find(u':');
    const std::u16string prefix = colon == std::u16string::npos ? std::u16string() : qname.substr(0, colon);
    const char16_t* ns = LookupNamespace(parent, prefix.c_str());
    return X(ns && *ns ? d->createElementNS(ns, name) : d->createElement(name));
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

extern const VXercesDom kXercesDom;
const VXercesDom kXercesDom = {
    &Parse,          &CreateDocument, &ReleaseDocument, &DocumentNode,    &DocumentElement, &DocumentText,
    &SetDeclaration, &NodeType,       &NodeName,        &LocalName,       &NodeValue,       &SetNodeValue,
    &Relative,       &OwnerDocument,  &AttributeCount,  &AttributeAt,     &Attribute,       &SetAttribute,
    &RemoveAttribute, &SetIdAttribute, &ElementById,    &CreateNode,      &Insert,          &Detach,
    &ReleaseNode,    &Rename,         &Import,          &Serialize,       &IsValidName,
    &Clone,          &SetDocumentType, &CreateChildElement, &LookupNamespace,
    &XercesSaxOpen,  &XercesSaxNext,  &XercesSaxClose,
};

}  // namespace vkit
