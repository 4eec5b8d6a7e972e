// Turns the XML library module's callbacks into the handler stack's calls, and reads the
// external entities it asks for from the handler's local folder (never anything else).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/markup/VXMLHandlerStack.h"
#include "platform/markup/xerces/VXercesModuleAPI.h"

namespace vkit {

class VXercesEventBridge {
 public:
  VXercesEventBridge(IXMLHandler* root, uLONG options) : fStack(root, options) {}

  // The callbacks, bound to this bridge, to hand the module for one parse.
  VXercesEvents GetEvents();

  bool HasError() const { return fStack.HasError(); }
  const VString& GetMessage() const { return fStack.GetMessage(); }

 private:
  static int _StartElement(void* context, const char16_t* name, size_t nameLength, const VXercesAttribute* attributes,
                           size_t attributeCount);
  static int _EndElement(void* context, const char16_t* name, size_t nameLength);
  static int _Characters(void* context, const char16_t* chars, size_t length);
  static void _Error(void* context, uint64_t line, uint64_t column, const char16_t* message, size_t messageLength);
  static int _ResolveEntity(void* context, const char16_t* systemId, size_t systemIdLength, const char** outBytes,
                            size_t* outSize);

  // Records a failure of the handlers themselves (nothing may unwind through the module).
  void _Failed();
  // The local file an entity's system id names, or false when it names none.
  bool _LocalPath(const VString& systemId, std::string& outPath) const;

  VXMLHandlerStack fStack;
  std::vector<std::unique_ptr<std::string>> fEntityBuffers;
};

}  // namespace vkit
