#include "platform/markup/VXMLParser.h"

#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/markup/VSimpleXMLReader.h"
#include "platform/markup/VXMLErrors.h"
#include "platform/markup/VXMLHandlerStack.h"
#include "platform/markup/VXercesEventBridge.h"
#include "platform/markup/VXercesModuleLoader.h"

namespace vkit {

namespace {

std::mutex gInitMutex;
int gInitCount = 0;
const VXercesModule* gModule = nullptr;  // set while gInitCount > 0

// Init, saying why it failed: VE_XML_LIBRARY_NOT_LOADED (with the reason) when the
// module cannot be loaded, VE_XML_PARSE when the library cannot start.
VError Start(VString& outWhy) {
  std::lock_guard lock(gInitMutex);
  if (gInitCount == 0) {
    std::string why;
    const VXercesModule* module = VXercesModuleLoader::Get(why);
    if (!module) {
      outWhy = VString(why);
      return VE_XML_LIBRARY_NOT_LOADED;
    }
    if (!module->fInitialize()) return VE_XML_PARSE;
    gModule = module;
  }
  ++gInitCount;
  return VE_OK;
}

// Parses through the library; encoding, when given, overrides the document's own.
VError ParseWithLibrary(const void* bytes, size_t size, const char16_t* encoding, IXMLHandler* handler,
                        uLONG options) {
  VString why;
  VError err = Start(why);
  if (err != VE_OK) return ThrowError(err, why);
  if (!handler) {
    err = ThrowError(VE_INVALID_PARAMETER);
  } else {
    VXercesEventBridge bridge(handler, options);
    VXercesEvents events = bridge.GetEvents();
    gModule->fParse(bytes, size, encoding, (options & XML_ValidateDTD) ? kXercesValidateDTD : 0, &events);
    if (bridge.HasError()) err = ThrowError(VE_XML_PARSE, bridge.GetMessage());
  }
  VXMLParser::DeInit();
  return err;
}

}  // namespace

bool VXMLParser::Init() {
  VString why;
  return Start(why) == VE_OK;
}

void VXMLParser::DeInit() {
  std::lock_guard lock(gInitMutex);
  if (gInitCount > 0 && --gInitCount == 0) gModule->fTerminate();
}

VError VXMLParser::Parse(std::string_view bytes, IXMLHandler* handler, uLONG options) {
  // Most documents the program reads at start-up are plain: those are read without
  // bringing up the XML library, which costs milliseconds to start.
  if (handler && (options & (XML_ValidateDTD | XML_FullParser)) == 0 && VSimpleXMLReader::Handles(bytes)) {
    VXMLHandlerStack stack(handler, options);
    VSimpleXMLReader::Deliver(bytes, stack);
    return stack.HasError() ? ThrowError(VE_XML_PARSE, stack.GetMessage()) : VE_OK;
  }
  return ParseWithLibrary(bytes.data(), bytes.size(), nullptr, handler, options);
}

VError VXMLParser::Parse(const VString& text, IXMLHandler* handler, uLONG options) {
  // Hand the library the text's own UTF-16 and say so, whatever the declaration says.
  return ParseWithLibrary(text.GetCPointer(), size_t(text.GetLength()) * sizeof(UniChar),
                          kIsLittleEndian ? u"UTF-16LE" : u"UTF-16BE", handler, options);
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
