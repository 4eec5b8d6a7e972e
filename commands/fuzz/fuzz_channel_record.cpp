// Feeds arbitrary bytes to the reader of channel records, as a channel document would
// hold them: records are read until the bytes end or one fails. Nothing may crash, read
// out of bounds or allocate beyond what the bytes can hold.
#include <string>

#include "commands/ChannelRecord.h"

using namespace q7;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  BytesChannelReader reader(bytes);
  VariableRecord record;
  while (reader.Left() > 0) {
    const ChannelRead read = ReadChannelRecord(reader, record);
    if (read == ChannelRead::kFailed || read == ChannelRead::kBadJSON) break;
    if (record.fBytes.size() > size || record.fUnits.size() > size) __builtin_trap();
  }
  return 0;
}
