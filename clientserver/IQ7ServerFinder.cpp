#include "clientserver/IQ7ServerFinder.h"

namespace q7 {

using namespace vkit;

namespace {

class NoServerFinder final : public IQ7ServerFinder {
 public:
  bool FindAddress(const VString&, std::vector<uint8_t>&) override { return false; }
  void SetServerPortNumber(sLONG) override {}
  bool OpenBroadcast() override { return false; }
  void DoBroadcast() override {}
  void ReadBroadcast(std::vector<ServerAnswer>& out) override { out.clear(); }
  void CloseBroadcast() override {}
};

NoServerFinder sNone;
IQ7ServerFinder* sFinder = &sNone;

}  // namespace

IQ7ServerFinder& GetServerFinder() { return *sFinder; }
void SetServerFinder(IQ7ServerFinder* finder) { sFinder = finder ? finder : &sNone; }

void ParseTransportAddress(const VString& address, VString& outHost, sLONG& outPort) {
  const std::u16string& text = address.Std();
  outPort = -1;
  const size_t colon = text.rfind(u':');
  // A bracketed IPv6 host keeps its colons.
  const bool bracketed = !text.empty() && text.front() == u'[';
  const size_t close = text.find(u']');
  if (colon == std::u16string::npos || (bracketed && close != std::u16string::npos && colon < close)) {
    outHost = address;
    return;
  }
  const std::u16string port = text.substr(colon + 1);
  long value = 0;
  bool digits = !port.empty() && port.size() <= 5;
  for (char16_t c : port) {
    if (c < u'0' || c > u'9') digits = false;
    else value = value * 10 + (c - u'0');
  }
  outHost = VString(text.substr(0, colon));
  if (digits && value > 0 && value <= 65535) outPort = sLONG(value);
}

}  // namespace q7
