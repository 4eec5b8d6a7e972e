// A process's communication channel: setting it (a serial port or a document) and the
// reads and writes every channel command goes through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "commands/ChannelRecord.h"
#include "language/engine/context/RuntimeLink.h"
#include "platform/bedrock/files/VFileDesc.h"

namespace q7 {

// Set channel: 11 closes the channel; serial port numbers open a port with the settings
// word; 10, 12 and 13 open the named document as channel (12 empties it; 12 and 13 give a
// name without extension ".txt").
void do_regle(runtimeq7Link* link);

// Writes the bytes to the open document of that number (-43 when unknown), or with 0 to
// the channel: its document, else its serial port (-28 when there is none). The success.
bool WriteToChannel(runtimeq7Link* link, const std::string& bytes, sLONG documentNumber = 0);
// Reads up to count bytes of the open document of that number from its position (-51 when
// unknown); nothing left is a success with 0 bytes read.
bool ReadChannelDocument(runtimeq7Link* link, sLONG documentNumber, void* buffer, size_t count, size_t& outRead);
// Whether the channel is the serial side (no channel document).
bool IsSerialChannel(runtimeq7Link* link);

// Reads the channel document from its current position.
class DocumentChannelReader : public ChannelReader {
 public:
  explicit DocumentChannelReader(vkit::VFileDesc* document) : fDocument(document) {}
  bool Read(void* buffer, size_t count) override;
  uint64_t Left() const override;

 private:
  vkit::VFileDesc* fDocument;
};

// The channel document of the call's process, or null (error -28 raised).
vkit::VFileDesc* GetChannelDocument(runtimeq7Link* link);

}  // namespace q7
