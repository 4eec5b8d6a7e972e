// Inside the XML library module: a document read event by event (parseFirst/parseNext of a
// SAX parser with an advanced document handler), its bytes and events through callbacks.
#include <xercesc/framework/XMLDocumentHandler.hpp>
#include <xercesc/framework/XMLElementDecl.hpp>
#include <xercesc/framework/XMLEntityDecl.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/sax/InputSource.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/BinInputStream.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include <memory>
#include <string>
#include <vector>

#include "platform/markup/xerces/VXercesSaxFunctions.h"

namespace vkit {

namespace xc = XERCES_CPP_NAMESPACE;

namespace {

class CallbackStream : public xc::BinInputStream {
 public:
  explicit CallbackStream(const VXercesSaxEvents& events) : fEvents(events) {}
  XMLFilePos curPos() const override { return fPos; }
  XMLSize_t readBytes(XMLByte* const buffer, const XMLSize_t max) override {
    const size_t n = fEvents.fRead ? fEvents.fRead(fEvents.fContext, buffer, max) : 0;
    fPos += n;
    return n;
  }
  const XMLCh* getContentType() const override { return nullptr; }

 private:
  const VXercesSaxEvents& fEvents;
  XMLFilePos fPos = 0;
};

class CallbackSource : public xc::InputSource {
 public:
  CallbackSource(const char16_t* systemId, const VXercesSaxEvents& events) : fEvents(events) {
    setSystemId(systemId ? systemId : u"");
  }
  xc::BinInputStream* makeStream() const override { return new CallbackStream(fEvents); }

 private:
  const VXercesSaxEvents& fEvents;
};

// Refuses every outside resource: an empty one.
class NoEntities : public xc::HandlerBase {
 public:
  explicit NoEntities(const VXercesSaxEvents& events, bool allowed) : fEvents(events), fAllowed(allowed) {}
  xc::InputSource* resolveEntity(const XMLCh* const, const XMLCh* const systemId) override {
    if (fAllowed) return nullptr;
    static const XMLByte kNothing[1] = {0};
    return new xc::MemBufInputSource(kNothing, 0, systemId ? systemId : u"", false);
  }
  void warning(const xc::SAXParseException& e) override { Report(1, e); }
  void error(const xc::SAXParseException& e) override { Report(2, e); }
  void fatalError(const xc::SAXParseException& e) override { Report(3, e); }

 private:
  void Report(int severity, const xc::SAXParseException& e) {
    if (fEvents.fError) fEvents.fError(fEvents.fContext, severity, e.getLineNumber(), e.getColumnNumber(), e.getMessage());
  }
  const VXercesSaxEvents& fEvents;
  bool fAllowed;
};

class Events : public xc::XMLDocumentHandler {
 public:
  explicit Events(const VXercesSaxEvents& events) : e(events) {}
  void docCharacters(const XMLCh* const chars, const XMLSize_t length, const bool cdata) override {
    if (e.fCharacters) e.fCharacters(e.fContext, chars, length, cdata);
  }
  void docComment(const XMLCh* const text) override {
    if (e.fComment) e.fComment(e.fContext, text);
  }
  void docPI(const XMLCh* const target, const XMLCh* const data) override {
    if (e.fProcessingInstruction) e.fProcessingInstruction(e.fContext, target, data);
  }
  void endDocument() override {
    if (e.fEndDocument) e.fEndDocument(e.fContext);
  }
  void endElement(const xc::XMLElementDecl& decl, const unsigned int, const bool, const XMLCh* const) override {
    const xc::QName* name = decl.getElementName();
    if (e.fEndElement) e.fEndElement(e.fContext, name->getLocalPart(), name->getPrefix());
  }
  void endEntityReference(const xc::XMLEntityDecl& entity) override {
    if (e.fEndEntityReference)
      e.fEndEntityReference(e.fContext, entity.getName(), entity.getValue(), entity.getNotationName());
  }
  void ignorableWhitespace(const XMLCh* const, const XMLSize_t, const bool) override {}
  void resetDocument() override {}
  void startDocument() override {}
  void startElement(const xc::XMLElementDecl& decl, const unsigned int, const XMLCh* const,
                    const xc::RefVectorOf<xc::XMLAttr>& attributes, const XMLSize_t count, const bool isEmpty,
                    const bool) override {
    fNames.clear();
    fValues.clear();
    for (XMLSize_t i = 0; i < count; ++i) {
      const xc::XMLAttr* a = attributes.elementAt(i);
      fNames.push_back(a->getQName());
      fValues.push_back(a->getValue());
    }
    const xc::QName* name = decl.getElementName();
    if (e.fStartElement)
      e.fStartElement(e.fContext, name->getLocalPart(), name->getPrefix(), fNames.data(), fValues.data(), count,
                      isEmpty);
  }
  void startEntityReference(const xc::XMLEntityDecl&) override {}
  void XMLDecl(const XMLCh* const version, const XMLCh* const encoding, const XMLCh* const standalone,
               const XMLCh* const) override {
    if (e.fDeclaration) e.fDeclaration(e.fContext, version, encoding, standalone);
  }

 private:
  const VXercesSaxEvents& e;
  std::vector<const char16_t*> fNames, fValues;
};

struct Reader {
  Reader(const char16_t* systemId, bool entities, const VXercesSaxEvents& events)
      : fEvents(events), fHandlers(events, entities), fSource(systemId, events) {
    fSecurity.setEntityExpansionLimit(10000);
    fParser.setValidationScheme(xc::SAXParser::Val_Never);
    fParser.setLoadExternalDTD(false);
    fParser.setDisableDefaultEntityResolution(!entities);
    fParser.setSecurityManager(&fSecurity);
    fParser.installAdvDocHandler(&fDocument);
    fParser.setErrorHandler(&fHandlers);
    fParser.setEntityResolver(&fHandlers);
  }
  const VXercesSaxEvents& fEvents;
  xc::SAXParser fParser;
  Events fDocument{fEvents};
  NoEntities fHandlers;
  CallbackSource fSource;
  xc::SecurityManager fSecurity;
  xc::XMLPScanToken fToken;
  bool fStarted = false;
};

}  // namespace

XSaxReader XercesSaxOpen(const char16_t* systemId, int externalEntities, const VXercesSaxEvents* events) {
  try {
    return events ? new Reader(systemId, externalEntities != 0, *events) : nullptr;
  } catch (...) {
    return nullptr;
  }
}

int XercesSaxNext(XSaxReader handle) {
  auto* r = static_cast<Reader*>(handle);
  if (!r) return 0;
  try {
    if (!r->fStarted) {
      r->fStarted = true;
      return r->fParser.parseFirst(r->fSource, r->fToken) ? 1 : 0;
    }
    return r->fParser.parseNext(r->fToken) ? 1 : 0;
  } catch (const xc::SAXParseException&) {
    return 0;  // reported through the error handler
  } catch (const xc::XMLException& e) {
    if (r->fEvents.fError) r->fEvents.fError(r->fEvents.fContext, 3, e.getSrcLine(), 0, e.getMessage());
    return -1;
  } catch (...) {
    return -1;
  }
}

void XercesSaxClose(XSaxReader handle) {
  try {
    delete static_cast<Reader*>(handle);
  } catch (...) {
  }
}

}  // namespace vkit
