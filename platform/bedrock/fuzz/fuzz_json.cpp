// Feeds arbitrary bytes to the JSON importer, strict and tolerant; whatever parses must
// stringify.
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/json/VJSONImporter.h"
#include "platform/bedrock/json/VJSONWriter.h"

using namespace vkit;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StErrorContextInstaller errors(false, true);
  for (uLONG options : {0u, 3u}) {
    VJSONValue value;
    if (VJSONImporter::ParseUTF8(reinterpret_cast<const char*>(data), size, value, options) == VE_OK) {
      VString text;
      VJSONWriter().StringifyValue(value, text);
    }
  }
  return 0;
}
