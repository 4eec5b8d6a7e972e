// Feeds arbitrary bytes to the reader of channel records, as a channel document would
// hold them, or (first byte odd) as a serial port would deliver them: the tag raw, the
// rest in the two-character form, 16-bit lengths unsigned. Records are read until the
// bytes end or one fails. Nothing may crash, read out of bounds or allocate beyond what
// the bytes can hold.
#include <string>

#include "commands/ChannelRecord.h"
#include "commands/SerialChannel.h"

using namespace q7;

namespace {

// Bytes in memory as a serial port would give them.
class SerialBytesReader : public ChannelReader {
 public:
  explicit SerialBytesReader(const std::string& characters) : fCharacters(characters) {}
  bool ReadTag(uint8_t& tag) override { return Take(1, reinterpret_cast<char*>(&tag)); }
  bool Read(void* buffer, size_t count) override {
    std::string characters(count * 2, '\0');
    if (!Take(characters.size(), characters.data())) return false;
    const std::string bytes = DecodeNibbles(characters.data(), characters.size());
    bytes.copy(static_cast<char*>(buffer), bytes.size());
    return true;
  }
  bool ReadPayload(std::string& out, uint64_t length) override {
    std::string characters(size_t(length), '\0');
    if (!Take(characters.size(), characters.data())) return false;
    out = DecodeNibbles(characters.data(), characters.size());
    return true;
  }
  uint64_t Left() const override { return fCharacters.size() - fPos; }
  bool UnsignedShortLengths() const override { return true; }

 private:
  bool Take(size_t count, char* out) {
    if (fCharacters.size() - fPos < count) return false;
    fCharacters.copy(out, count, fPos);
    fPos += count;
    return true;
  }
  const std::string& fCharacters;
  size_t fPos = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  BytesChannelReader document(bytes);
  SerialBytesReader serial(bytes);
  ChannelReader& reader = data[0] & 1 ? static_cast<ChannelReader&>(serial) : document;
  VariableRecord record;
  while (reader.Left() > 0) {
    const ChannelRead read = ReadChannelRecord(reader, record);
    if (read == ChannelRead::kFailed || read == ChannelRead::kBadJSON) break;
    if (record.fBytes.size() > size || record.fUnits.size() > size) __builtin_trap();
  }
  return 0;
}
