// The serial side of a process's channel: the port it holds, the write and read loops with
// the channel's time-out, and the text-safe encoding of bytes on serial channels (each
// byte as two characters 0x40 + its high four bits, then 0x40 + its low four bits).
#pragma once

#include <cstddef>
#include <string>

#include "commands/ChannelRecord.h"
#include "language/engine/context/RuntimeLink.h"

namespace vkit {
class VSerialPort;
}

namespace q7 {

// The serial port of the call's process (borrowed), or null.
vkit::VSerialPort* GetChannelPort(runtimeq7Link* link);
// Replaces the process's port (null releases it).
void SetChannelPort(runtimeq7Link* link, vkit::VSerialPort* port);

// Writes all the bytes to the port, yielding while it is full; -28 without a port, -9990
// when the time-out passes, -9994 when the process is stopped. The success.
bool WriteToSerialPort(runtimeq7Link* link, const char* bytes, size_t count);
// Reads exactly count bytes, pausing ten ticks a round; the same errors. The success.
bool ReadFromSerialPort(runtimeq7Link* link, void* buffer, size_t count);

// The two-character form of bytes, and back (count characters give count / 2 bytes).
std::string EncodeNibbles(const char* bytes, size_t count);
inline std::string EncodeNibbles(const std::string& bytes) { return EncodeNibbles(bytes.data(), bytes.size()); }
std::string DecodeNibbles(const char* characters, size_t count);

// A channel record (tag, length, payload) in its serial form: the tag as it is, the
// length counting the encoded characters and encoded itself, then the encoded payload.
std::string ToSerialRecord(const std::string& record);

// Reads records from the serial port: the tag raw, everything else decoded.
class SerialChannelReader : public ChannelReader {
 public:
  explicit SerialChannelReader(runtimeq7Link* link) : fLink(link) {}
  bool Read(void* buffer, size_t count) override;
  uint64_t Left() const override;
  bool ReadTag(uint8_t& tag) override;
  bool ReadPayload(std::string& out, uint64_t length) override;
  bool UnsignedShortLengths() const override { return true; }

 private:
  runtimeq7Link* fLink;
};

}  // namespace q7
