#include "xml/prefs/SAX_Handlers.h"

#include "platform/markup/VXercesDomAccess.h"
#include "platform/markup/VXercesModuleLoader.h"

namespace q7 {

SAX_Handlers::~SAX_Handlers() { delete fCurrent; }

void SAX_Handlers::startElement(const char16_t* name, size_t length) {
  if (!fCurrent) return;
  XML_Handlers* child = fCurrent->GetNewHandler(vkit::VString(name, vkit::VIndex(length)));
  if (!child) child = new XML_Handlers();
  child->SetParent(fCurrent);
  fCurrent = child;
}

void SAX_Handlers::endElement(const char16_t*, size_t) {
  if (!fCurrent) return;
  XML_Handlers* done = fCurrent;
  fCurrent = done->GetParent();
  delete done;
}

void SAX_Handlers::characters(const char16_t* chars, uint64_t length) {
  if (fCurrent) fCurrent->characters(chars, uint32_t(length));
}

void SAX_Handlers::resetDocument() {
  while (fCurrent && fCurrent->GetParent()) {
    XML_Handlers* done = fCurrent;
    fCurrent = done->GetParent();
    delete done;
  }
}

bool SAX_Handlers::Parse(const void* bytes, size_t size) {
  std::string why;
  const vkit::VXercesModule* module = vkit::GetXercesDom() ? vkit::VXercesModuleLoader::Get(why) : nullptr;
  if (!module) return false;
  vkit::VXercesEvents events{};
  events.fContext = this;
  events.fStartElement = [](void* c, const char16_t* name, size_t length, const vkit::VXercesAttribute*, size_t) {
    static_cast<SAX_Handlers*>(c)->startElement(name, length);
    return 1;
  };
  events.fEndElement = [](void* c, const char16_t* name, size_t length) {
    static_cast<SAX_Handlers*>(c)->endElement(name, length);
    return 1;
  };
  events.fCharacters = [](void* c, const char16_t* chars, size_t length) {
    static_cast<SAX_Handlers*>(c)->characters(chars, length);
    return 1;
  };
  events.fError = [](void* c, uint64_t line, uint64_t column, const char16_t* message, size_t length) {
    static_cast<SAX_Handlers*>(c)->fatalError(vkit::VString(message, vkit::VIndex(length)), line, column);
  };
  events.fResolveEntity = [](void*, const char16_t*, size_t, const char**, size_t*) { return 0; };
  return module->fParse(bytes, size, nullptr, 0, &events) == 0;
}

}  // namespace q7
