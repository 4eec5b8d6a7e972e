// Feeds arbitrary bytes to the reader of variable documents: records are read until the
// end record or the first that the bytes cut short. Nothing may crash, read out of bounds
// or allocate beyond what the bytes can hold.
#include <string>

#include "commands/VariableDocument.h"

using namespace q7;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string document(reinterpret_cast<const char*>(data), size);
  size_t pos = 0;
  VariableRecord record;
  while (pos < document.size() && ReadVariableRecord(document, pos, record)) {
    if (record.fKind == kVariableDocumentEnd) break;
    if (record.fBytes.size() > size || record.fUnits.size() > size) __builtin_trap();
  }
  return 0;
}
