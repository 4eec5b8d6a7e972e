// Inside the XML library module: hands Xerces' SAX events to the caller's callbacks and
// answers its entity requests from them.
#pragma once

#include <xercesc/sax2/DefaultHandler.hpp>

#include <vector>

#include "platform/markup/xerces/VXercesModuleAPI.h"

namespace vkit {

class VXercesEventHandler : public XERCES_CPP_NAMESPACE::DefaultHandler {
 public:
  explicit VXercesEventHandler(const VXercesEvents& events) : fEvents(events) {}

  void startElement(const XMLCh* uri, const XMLCh* localname, const XMLCh* qname,
                    const XERCES_CPP_NAMESPACE::Attributes& attrs) override;
  void endElement(const XMLCh* uri, const XMLCh* localname, const XMLCh* qname) override;
  void characters(const XMLCh* chars, const XMLSize_t length) override;

  void error(const XERCES_CPP_NAMESPACE::SAXParseException& e) override { Report(e); }
  // The scanner stops by itself after a fatal error (exit-on-first-fatal is on); throwing
  // from here would skip its clean-up.
  void fatalError(const XERCES_CPP_NAMESPACE::SAXParseException& e) override { Report(e); }
  void warning(const XERCES_CPP_NAMESPACE::SAXParseException&) override {}

  XERCES_CPP_NAMESPACE::InputSource* resolveEntity(const XMLCh* publicId, const XMLCh* systemId) override;

  // An error with its place, kept by the caller when it is the first.
  void Report(const XERCES_CPP_NAMESPACE::SAXParseException& e);
  void Report(const XMLCh* message, uint64_t line = 0, uint64_t column = 0);
  bool HasFailed() const { return fFailed; }

 private:
  // Stops the parse when a callback said so (its reason is recorded by the caller).
  void _Check(int goOn);

  VXercesEvents fEvents;
  std::vector<VXercesAttribute> fAttributes;
  bool fFailed = false;
};

}  // namespace vkit
