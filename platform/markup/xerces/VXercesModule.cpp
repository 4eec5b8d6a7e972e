// The XML library module's entry point: starts and stops Xerces-C and runs one parse.
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include <memory>

#include "platform/markup/xerces/VXercesEventHandler.h"
#include "platform/markup/xerces/VXercesModuleAPI.h"

namespace vkit {

namespace xc = XERCES_CPP_NAMESPACE;

namespace {

int Initialize() {
  try {
    xc::XMLPlatformUtils::Initialize();
    return 1;
  } catch (...) {
    return 0;
  }
}

void Terminate() {
  try {
    xc::XMLPlatformUtils::Terminate();
  } catch (...) {
  }
}

void Run(xc::SAX2XMLReader& reader, const xc::InputSource& source, uint32_t flags, VXercesEventHandler& handler) {
  bool validate = (flags & kXercesValidateDTD) != 0;
  reader.setFeature(xc::XMLUni::fgSAX2CoreNameSpaces, false);
  reader.setFeature(xc::XMLUni::fgSAX2CoreValidation, validate);
  reader.setFeature(xc::XMLUni::fgXercesDynamic, false);
  reader.setFeature(xc::XMLUni::fgXercesLoadExternalDTD, validate);
  reader.setFeature(xc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
  xc::SecurityManager security;
  security.setEntityExpansionLimit(10000);
  reader.setProperty(xc::XMLUni::fgXercesSecurityManager, &security);
  reader.setContentHandler(&handler);
  reader.setErrorHandler(&handler);
  reader.setEntityResolver(&handler);
  try {
    reader.parse(source);
  } catch (const xc::SAXParseException&) {
    // reported by the handler
  } catch (const xc::SAXException&) {
    // a callback stopped the parse, its reason recorded by the caller
  } catch (const xc::XMLException& e) {
    handler.Report(e.getMessage());
  }
}

int Parse(const void* bytes, size_t size, const char16_t* encoding, uint32_t flags, const VXercesEvents* events) {
  if (!events) return 1;
  VXercesEventHandler handler(*events);
  try {
    xc::MemBufInputSource source(static_cast<const XMLByte*>(bytes), size, u"document", false);
    if (encoding) source.setEncoding(encoding);
    std::unique_ptr<xc::SAX2XMLReader> reader(xc::XMLReaderFactory::createXMLReader());
    Run(*reader, source, flags, handler);
  } catch (...) {
    handler.Report(u"unexpected parser failure");
  }
  return handler.HasFailed() ? 1 : 0;
}

}  // namespace

extern const VXercesDom kXercesDom;

namespace {

const VXercesModule kModule = {kXercesModuleVersion, &Initialize, &Terminate, &Parse, &kXercesDom};

}  // namespace

}  // namespace vkit

extern "C" __attribute__((visibility("default"))) const vkit::VXercesModule* q7_markup_xerces_module() {
  return &vkit::kModule;
}
