// How the start-up finds a server: resolving a server address text, and asking the local
// network which servers publish which database. The connection layer installs its finder;
// until it does, the one in place resolves nothing and finds nothing, so a built client
// reports that it cannot reach its server.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/bedrock/text/VString.h"

namespace q7 {

// One answer to a discovery query: a published database and the address that serves it.
struct ServerAnswer {
  vkit::VString fDatabaseName;
  vkit::VString fAddress;  // host, or host and port separated by a colon
};

class IQ7ServerFinder {
 public:
  virtual ~IQ7ServerFinder() = default;
  // Resolves a server address text; false when it does not resolve.
  virtual bool FindAddress(const vkit::VString& address, std::vector<uint8_t>& outResolved) = 0;
  // The port the next connection uses.
  virtual void SetServerPortNumber(vkit::sLONG port) = 0;
  // A discovery query: opened (false: none can be made), sent, its answers read, closed.
  virtual bool OpenBroadcast() = 0;
  virtual void DoBroadcast() = 0;
  virtual void ReadBroadcast(std::vector<ServerAnswer>& outAnswers) = 0;
  virtual void CloseBroadcast() = 0;
};

// The finder in place (never null). Setting null puts back the one that finds nothing.
IQ7ServerFinder& GetServerFinder();
void SetServerFinder(IQ7ServerFinder* finder);

// Splits "host[:port]" (port -1 when absent, or when what follows the colon is no port).
void ParseTransportAddress(const vkit::VString& address, vkit::VString& outHost, vkit::sLONG& outPort);

}  // namespace q7
