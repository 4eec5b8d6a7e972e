#include "platform/markup/VXMLParser.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/internal/XMLScanner.hpp>
#include <xercesc/sax/EntityResolver.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLString.hpp>

#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/markup/VSimpleXMLReader.h"
#include "platform/markup/VXMLHandlerStack.h"

namespace vkit {

namespace xc = XERCES_CPP_NAMESPACE;

namespace {

std::mutex gInitMutex;
int gInitCount = 0;

VString FromXMLCh(const XMLCh* s) { return s ? VString(reinterpret_cast<const UniChar*>(s)) : VString(); }

// Feeds Xerces' SAX events to the handler stack.
class BridgeHandler : public xc::DefaultHandler {
 public:
  BridgeHandler(IXMLHandler* root, uLONG options) : fStack(root, options) {}

  void startElement(const XMLCh*, const XMLCh*, const XMLCh* qname, const xc::Attributes& attrs) override {
    IXMLHandler* child = fStack.StartElement(FromXMLCh(qname));
    if (child)
      for (XMLSize_t i = 0; i < attrs.getLength(); ++i)
        child->SetAttribute(FromXMLCh(attrs.getQName(i)), FromXMLCh(attrs.getValue(i)));
    if (!fStack.Accepts()) throw xc::SAXException(u"refused by the handler");
  }

  void endElement(const XMLCh*, const XMLCh*, const XMLCh* qname) override { fStack.EndElement(FromXMLCh(qname)); }

  void characters(const XMLCh* chars, const XMLSize_t length) override {
    fStack.Characters(reinterpret_cast<const UniChar*>(chars), VIndex(length));
  }

  void error(const xc::SAXParseException& e) override { Record(e); }
  // The scanner stops by itself after a fatal error (exit-on-first-fatal is on); throwing
  // from here would skip its clean-up.
  void fatalError(const xc::SAXParseException& e) override { Record(e); }
  void warning(const xc::SAXParseException&) override {}

  // Entities: only from the local folder mapped to the handler's base URI.
  xc::InputSource* resolveEntity(const XMLCh*, const XMLCh* systemId) override {
    VString id = FromXMLCh(systemId);
    const VString& base = fStack.GetRoot()->GetEntitiesBaseURI();
    const VString& folder = fStack.GetRoot()->GetEntitiesLocalFolder();
    if (!base.IsEmpty() && !folder.IsEmpty() && id.BeginsWithRaw(base)) {
      VString name = id.GetSubString(base.GetLength() + 1, id.GetLength() - base.GetLength());
      while (name.GetUniChar(1) == '/') name.Remove(1, 1);
      // Stay inside the folder: no parent steps, no absolute names.
      if (!name.IsEmpty() && name.FindRaw(VString("..")) == 0) {
        VString path = folder;
        if (path.GetUniChar(path.GetLength()) != '/') path += UniChar('/');
        path += name;
        std::string p = path.ToUTF8();
        std::ifstream in(p, std::ios::binary);
        if (in) {
          std::stringstream ss;
          ss << in.rdbuf();
          fEntityBuffers.push_back(std::make_unique<std::string>(ss.str()));
          auto& buf = *fEntityBuffers.back();
          auto* src = new xc::MemBufInputSource(reinterpret_cast<const XMLByte*>(buf.data()), buf.size(),
                                                systemId, false);
          return src;
        }
      }
    }
    // Anything else resolves to an empty entity: never fetched, never read.
    static const XMLByte kEmpty[] = {0};
    return new xc::MemBufInputSource(kEmpty, 0, systemId, false);
  }

  bool HasError() const { return fStack.HasError(); }
  const VString& GetMessage() const { return fStack.GetMessage(); }

 private:
  void Record(const xc::SAXParseException& e) {
    if (fStack.HasError()) return;
    fStack.RecordError(VString("line ") + VString::FromLongValue(sLONG8(e.getLineNumber())) + VString(", column ") +
                       VString::FromLongValue(sLONG8(e.getColumnNumber())) + VString(": ") +
                       FromXMLCh(e.getMessage()));
  }

  VXMLHandlerStack fStack;
  std::vector<std::unique_ptr<std::string>> fEntityBuffers;
};

VError ParseSource(const xc::InputSource& source, IXMLHandler* handler, uLONG options) {
  if (!handler) return ThrowError(VE_INVALID_PARAMETER);
  if (!VXMLParser::Init()) return ThrowError(VE_XML_PARSE, VString("the XML library could not start"));
  VError result = VE_OK;
  {
    std::unique_ptr<xc::SAX2XMLReader> reader(xc::XMLReaderFactory::createXMLReader());
    bool validate = (options & XML_ValidateDTD) != 0;
    reader->setFeature(xc::XMLUni::fgSAX2CoreNameSpaces, false);
    reader->setFeature(xc::XMLUni::fgSAX2CoreValidation, validate);
    reader->setFeature(xc::XMLUni::fgXercesDynamic, false);
    reader->setFeature(xc::XMLUni::fgXercesLoadExternalDTD, validate);
    reader->setFeature(xc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
    xc::SecurityManager security;
    security.setEntityExpansionLimit(10000);
    reader->setProperty(xc::XMLUni::fgXercesSecurityManager, &security);
    BridgeHandler bridge(handler, options);
    reader->setContentHandler(&bridge);
    reader->setErrorHandler(&bridge);
    reader->setEntityResolver(&bridge);
    try {
      reader->parse(source);
    } catch (const xc::SAXParseException&) {
      // recorded by the handler
    } catch (const xc::SAXException&) {
      // a refusal of the content handler, recorded before it was thrown
    } catch (const xc::XMLException& e) {
      if (!bridge.HasError()) bridge.error(xc::SAXParseException(e.getMessage(), xc::XMLUni::fgZeroLenString,
                                                                 xc::XMLUni::fgZeroLenString, 0, 0));
    } catch (...) {
      if (!bridge.HasError())
        bridge.error(xc::SAXParseException(u"unexpected parser failure", u"", u"", 0, 0));
    }
    if (bridge.HasError()) result = ThrowError(VE_XML_PARSE, bridge.GetMessage());
  }
  return result;
}

}  // namespace

bool VXMLParser::Init() {
  std::lock_guard lock(gInitMutex);
  if (gInitCount == 0) {
    try {
      xc::XMLPlatformUtils::Initialize();
    } catch (...) {
      return false;
    }
  }
  ++gInitCount;
  return true;
}

void VXMLParser::DeInit() {
  std::lock_guard lock(gInitMutex);
  if (gInitCount > 0 && --gInitCount == 0) xc::XMLPlatformUtils::Terminate();
}

VError VXMLParser::Parse(std::string_view bytes, IXMLHandler* handler, uLONG options) {
  // Most documents the program reads at start-up are plain: those are read without
  // bringing up the XML library, which costs milliseconds to start.
  if (handler && (options & (XML_ValidateDTD | XML_FullParser)) == 0 && VSimpleXMLReader::Handles(bytes)) {
    VXMLHandlerStack stack(handler, options);
    VSimpleXMLReader::Deliver(bytes, stack);
    return stack.HasError() ? ThrowError(VE_XML_PARSE, stack.GetMessage()) : VE_OK;
  }
  if (!Init()) return ThrowError(VE_XML_PARSE);
  VError err;
  {
    xc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), u"document", false);
    err = ParseSource(source, handler, options);
  }
  DeInit();
  return err;
}

VError VXMLParser::Parse(const VString& text, IXMLHandler* handler, uLONG options) {
  // Hand Xerces the text's own UTF-16 and say so, whatever the declaration says.
  if (!Init()) return ThrowError(VE_XML_PARSE);
  VError err;
  {
    xc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.GetCPointer()),
                                 size_t(text.GetLength()) * sizeof(UniChar), u"document", false);
    source.setEncoding(kIsLittleEndian ? u"UTF-16LE" : u"UTF-16BE");
    err = ParseSource(source, handler, options);
  }
  DeInit();
  return err;
}

VError VXMLParser::ParseFile(const VString& posixPath, IXMLHandler* handler, uLONG options) {
  std::ifstream in(posixPath.ToUTF8(), std::ios::binary);
  if (!in) return ThrowError(VE_FILE_NOT_FOUND, posixPath);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string bytes = ss.str();
  return Parse(std::string_view(bytes), handler, options);
}

}  // namespace vkit
