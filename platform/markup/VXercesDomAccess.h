// The DOM of the XML library module (VXercesDomAPI.h) for the libraries above Markup.
// The module is loaded and the library started on first use, and stays started for the
// life of the process: documents may live that long.
#pragma once

#include "platform/bedrock/text/VString.h"
#include "platform/markup/xerces/VXercesDomAPI.h"

namespace vkit {

// The DOM functions, or null with the reason when the module cannot be loaded or started.
const VXercesDom* GetXercesDom(VString* outWhy = nullptr);

// A text of the DOM (null gives the empty text).
inline VString XText(const char16_t* text) { return text ? VString(text) : VString(); }

}  // namespace vkit
