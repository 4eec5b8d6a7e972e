#include "importexport/XML_Handlers.h"

namespace q7 {

XML_Handlers::~XML_Handlers() = default;

XML_Handlers* XML_Handlers::GetNewHandler(const vkit::VString&) { return nullptr; }

void XML_Handlers::characters(const char16_t*, uint32_t) {}

}  // namespace q7
