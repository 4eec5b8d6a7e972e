#include "platform/markup/xerces/VXercesEventHandler.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/util/XMLString.hpp>

namespace vkit {

namespace xc = XERCES_CPP_NAMESPACE;

namespace {

size_t Length(const XMLCh* s) { return s ? xc::XMLString::stringLen(s) : 0; }

}  // namespace

void VXercesEventHandler::startElement(const XMLCh*, const XMLCh*, const XMLCh* qname, const xc::Attributes& attrs) {
  fAttributes.clear();
  for (XMLSize_t i = 0; i < attrs.getLength(); ++i) {
    const XMLCh* name = attrs.getQName(i);
    const XMLCh* value = attrs.getValue(i);
    fAttributes.push_back({name, Length(name), value, Length(value)});
  }
  _Check(fEvents.fStartElement(fEvents.fContext, qname, Length(qname), fAttributes.data(), fAttributes.size()));
}

void VXercesEventHandler::endElement(const XMLCh*, const XMLCh*, const XMLCh* qname) {
  _Check(fEvents.fEndElement(fEvents.fContext, qname, Length(qname)));
}

void VXercesEventHandler::characters(const XMLCh* chars, const XMLSize_t length) {
  _Check(fEvents.fCharacters(fEvents.fContext, chars, length));
}

xc::InputSource* VXercesEventHandler::resolveEntity(const XMLCh*, const XMLCh* systemId) {
  const char* bytes = nullptr;
  size_t size = 0;
  if (fEvents.fResolveEntity(fEvents.fContext, systemId, Length(systemId), &bytes, &size) && bytes)
    return new xc::MemBufInputSource(reinterpret_cast<const XMLByte*>(bytes), size, systemId, false);
  // Anything else resolves to an empty entity: never fetched, never read.
  static const XMLByte kEmpty[] = {0};
  return new xc::MemBufInputSource(kEmpty, 0, systemId, false);
}

void VXercesEventHandler::Report(const xc::SAXParseException& e) {
  Report(e.getMessage(), uint64_t(e.getLineNumber()), uint64_t(e.getColumnNumber()));
}

void VXercesEventHandler::Report(const XMLCh* message, uint64_t line, uint64_t column) {
  fFailed = true;
  fEvents.fError(fEvents.fContext, line, column, message ? message : u"", Length(message));
}

void VXercesEventHandler::_Check(int goOn) {
  if (goOn) return;
  fFailed = true;
  throw xc::SAXException(u"stopped by the handler");
}

}  // namespace vkit
