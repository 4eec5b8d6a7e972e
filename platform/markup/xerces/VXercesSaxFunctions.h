// Inside the XML library module: the progressive reader's functions, which the DOM table
// (VXercesDomAPI.h) hands out.
#pragma once

#include "platform/markup/xerces/VXercesDomAPI.h"

namespace vkit {

XSaxReader XercesSaxOpen(const char16_t* systemId, int externalEntities, const VXercesSaxEvents* events);
int XercesSaxNext(XSaxReader reader);
void XercesSaxClose(XSaxReader reader);

}  // namespace vkit
