// The records in which variables travel over a process's channel: the tag byte, the
// payload's length (32-bit for tags 6 and 16 to 19, 16-bit for the others, big-endian),
// then the payload. The payloads share the variable document's forms where they agree
// (the 10-byte extended real, big-endian integers); legacy texts up to 32000 bytes go as
// Mac bytes (tag 4), longer ones and Unicode texts as UTF-8 (17); objects and collections
// as binary JSON (18, 19). Kinds without a tag (arrays, pointers, undefined...) write
// nothing. Lengths read are checked against the bytes that can still come before any
// buffer is made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "commands/VariableDocument.h"
#include "language/engine/arguments/VDataSource.h"

namespace q7 {

inline constexpr size_t kMaxLegacyChannelText = 32000;

enum class ChannelWrite { kWritten, kNothing, kFailed };
// Appends the record of the source's value; kFailed when the value cannot be streamed.
ChannelWrite AppendChannelRecord(VDataSource& source, std::string& out);

// Where records are read from.
class ChannelReader {
 public:
  virtual ~ChannelReader() = default;
  // Reads exactly count bytes; false when fewer came.
  virtual bool Read(void* buffer, size_t count) = 0;
  // How many bytes can still come at most.
  virtual uint64_t Left() const = 0;
  // The tag byte (on a serial channel the one byte not encoded).
  virtual bool ReadTag(uint8_t& tag) { return Read(&tag, 1); }
  // The payload of a record whose length field says length: read in slices, so that the
  // buffer grows only with what really comes.
  virtual bool ReadPayload(std::string& out, uint64_t length);
  // Whether a 16-bit length is read unsigned (a serial channel counts encoded characters,
  // up to twice 32000) rather than sign-extended.
  virtual bool UnsignedShortLengths() const { return false; }
};

// Bytes in memory as a channel.
class BytesChannelReader : public ChannelReader {
 public:
  explicit BytesChannelReader(const std::string& bytes) : fBytes(bytes) {}
  bool Read(void* buffer, size_t count) override;
  uint64_t Left() const override { return fBytes.size() - fPos; }

 private:
  const std::string& fBytes;
  size_t fPos = 0;
};

enum class ChannelRead {
  kValue,     // out holds the value (its kind the variable kind to store)
  kNoValue,   // a tag without a value: the variable stays as it is
  kFailed,    // the bytes ended, a length does not fit, or the payload is malformed
  kBadJSON,   // an object or collection whose binary JSON does not import
};
ChannelRead ReadChannelRecord(ChannelReader& reader, VariableRecord& out);

}  // namespace q7
