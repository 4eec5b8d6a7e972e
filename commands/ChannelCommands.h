// A process's communication channel: setting it (a document for now; serial ports come
// with the port object) and the reads and writes every channel command goes through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "commands/ChannelRecord.h"
#include "language/engine/context/RuntimeLink.h"
#include "platform/bedrock/files/VFileDesc.h"

namespace q7 {

// Set channel: 11 closes the channel; 10, 12 and 13 open the named document as channel
// (12 empties it; 12 and 13 give a name without extension ".txt").
void do_regle(runtimeq7Link* link);

// Writes the bytes to the channel (error -28 when there is none); the success.
bool WriteToChannel(runtimeq7Link* link, const std::string& bytes);

// Reads the channel document from its current position; the time-out and the serial
// side come with serial ports.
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
