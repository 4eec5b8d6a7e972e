// The serial port list (the system's own through the dispatcher), the channel time-out,
// and variables between two processes over the two sides of the pseudo-terminal pair
// (ports 8 and 9): the serial records' golden bytes, every kind round-tripped, a read
// that times out.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "CommandsTestSupport.h"
#include "commands/SerialChannel.h"
#include "platform/system/VSerialPort.h"

namespace q7::test {
namespace {

using SerialCommands = CommandsTest;

TEST_F(SerialCommands, PortMappingListsTheSystemsDevices) {
  // The devices as the shell sees them: tty class entries with a device behind them.
  std::string expected;
  if (FILE* p = popen("cd /sys/class/tty 2>/dev/null && for d in *; do [ -e \"$d/device\" ] && echo \"$d\"; done | LC_ALL=C sort", "r")) {
    char line[256];
    int n = 0;
    while (std::fgets(line, sizeof line, p)) {
      std::string name(line);
      name.pop_back();
      expected += (n ? "," : "") + std::string("/dev/") + name;
      ++n;
    }
    pclose(p);
  }
  ASSERT_EQ(Run({"ARRAY LONGINT(n;3)", "ARRAY TEXT(p;1)", "#909(n;p)", "was:=OK"}), 0);
  EXPECT_EQ(Elements("p"), expected);
  std::string numbers;
  for (size_t i = 0, count = expected.empty() ? 0 : std::count(expected.begin(), expected.end(), ',') + 1; i < count; ++i)
    numbers += (i ? "," : "") + std::to_string(i);
  EXPECT_EQ(Elements("n"), numbers);
  EXPECT_EQ(Text("was"), "1");
}

TEST_F(SerialCommands, TimeOutInTicks) {
  const struct {
    const char* seconds;
    uint32_t ticks;
  } cases[] = {{"2", 120}, {"0", 0}, {"-5", 0}, {"3600", 216000}};
  for (const auto& c : cases) {
    ASSERT_EQ(Run({std::string("#268(") + c.seconds + ")"}), 0);
    EXPECT_EQ(fContext->GetCommunicationTimeOut(), c.ticks) << c.seconds;
  }
}

// One stop bit, 8 data bits, 9600 bits per second.
constexpr const char* kSettings = "19466";

// Reads what the other side of the pair got, waiting at most about two seconds.
std::string ReadPort(vkit::VSerialPort& port, size_t count) {
  std::string out;
  for (int i = 0; i < 200 && out.size() < count; ++i) {
    if (port.CountAvailableBytes() > 0) {
      char buffer[vkit::VSerialPort::kBufferSize];
      out.append(buffer, size_t(port.Read(buffer, sLONG(count - out.size()))));
    } else {
      usleep(10000);
    }
  }
  return out;
}

using SerialChannel = CommandsTest;

TEST(SerialEncoding, NibblesAndRecords) {
  EXPECT_EQ(EncodeNibbles(std::string("\x00\x7f\xff\x12", 4)), "@@GO" "OOAB");
  EXPECT_EQ(DecodeNibbles("@@GOOOAB", 8), std::string("\x00\x7f\xff\x12", 4));
  EXPECT_EQ(DecodeNibbles("GOO", 3), "\x7f");  // an odd last character is dropped
  // A long integer 1: the tag as it is, then length 8 and the value, encoded.
  EXPECT_EQ(ToSerialRecord(std::string("\x07\x00\x04\x00\x00\x00\x01", 7)), "\x07@@@H@@@@@@@A");
  // A BLOB's 32-bit length counts the characters too.
  EXPECT_EQ(ToSerialRecord(std::string("\x10\x00\x00\x00\x01Z", 6)), "\x10@@@@@@@B" "EJ");
}

TEST_F(SerialChannel, GoldenBytesOnThePort) {
  vkit::VRefPtr<vkit::VSerialPort> peer = vkit::AdoptRef(vkit::VSerialPort::Create(9, 19466));
  ASSERT_TRUE(peer);
  ASSERT_EQ(Run({std::string("#77(8;") + kSettings + ")", "was:=OK", "v:=1", "d:=!2023-12-25!", "#80(v;d;n)", "sent:=OK", "#77(11)"}), 0);
  EXPECT_EQ(Text("was") + Text("sent"), "11");
  const std::string want = "\x07@@@H@@@@@@@A" "\x03@@@L@@AI@@@L@GNG";
  EXPECT_EQ(ReadPort(*peer, want.size() + 1), want);
}

TEST_F(SerialChannel, VariablesBetweenTwoProcesses) {
  SetText("t", "h\u00e9 \u4e2d");
  SetBlob("b", std::string("\0\xff", 2));
  SetText("j", "{\"a\":[1,\"x\"]}");
  const std::vector<std::string> values = {"r:=-0.1", "d:=!2024-02-29!", "f:=#214", "n:=2147483647", "h:=#179(86399)", "o:=#1218(j)"};
  // This process listens on the slave side (opening a port drops what waits on it), the
  // other one sends on the master side.
  ASSERT_EQ(Run({std::string("#77(9;") + kSettings + ")"}), 0);
  InOtherProcess([&] {
    SetText("t", "h\u00e9 \u4e2d");
    SetBlob("b", std::string("\0\xff", 2));
    SetText("j", "{\"a\":[1,\"x\"]}");
    std::vector<std::string> lines = values;
    lines.push_back(std::string("#77(8;") + kSettings + ")");
    lines.push_back("#80(r;d;f;n;h;b;t;o)");
    lines.push_back("sent:=OK");
    ASSERT_EQ(Run(lines), 0);
    EXPECT_EQ(Text("sent"), "1");
  });
  std::vector<std::string> lines = values;
  lines.push_back("#81(r2;d2;f2;n2;h2;b2;t2;o2)");
  lines.push_back("got:=OK");
  lines.push_back("so:=#1217(o2)");
  ASSERT_EQ(Run(lines), 0);
  EXPECT_EQ(Text("got"), "1");
  ExpectCopies({"r", "d", "f", "n", "h", "t"});
  EXPECT_EQ(Bytes("b2"), std::string("\0\xff", 2));
  EXPECT_EQ(Text("so"), "{\"a\":[1,\"x\"]}");
  // And back the other way, from the slave side to the master side.
  ASSERT_EQ(Run({"#80(n)", "#77(11)"}), 0);
  InOtherProcess([&] {
    ASSERT_EQ(Run({"#81(back)", "#77(11)"}), 0);
    EXPECT_EQ(Text("back"), "2147483647");
  });
}

TEST(SerialEncoding, SixteenBitLengthsOfSerialRecordsAreUnsigned) {
  // A legacy text of 20000 bytes is 40000 characters on a port: its 16-bit length is read
  // unsigned there, and sign-extended (refused) elsewhere.
  struct SerialLike : BytesChannelReader {
    using BytesChannelReader::BytesChannelReader;
    bool UnsignedShortLengths() const override { return true; }
  };
  const std::string record = std::string("\x04\x9c\x40", 3) + std::string(40000, 'a');
  VariableRecord out;
  SerialLike serial(record);
  EXPECT_EQ(ReadChannelRecord(serial, out), ChannelRead::kValue);
  EXPECT_EQ(out.fBytes.size(), 40000u);
  BytesChannelReader document(record);
  EXPECT_EQ(ReadChannelRecord(document, out), ChannelRead::kFailed);
}

TEST_F(SerialChannel, ReadTimesOutWithoutData) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Run({std::string("#77(9;") + kSettings + ")", "#268(1)", "v:=5", "#81(v)"}), -9990);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, 1.0);
  EXPECT_LT(seconds, 2.0);
  EXPECT_EQ(Text("v"), "5");
  // Without a port the channel commands fail with -28.
  EXPECT_EQ(Run({"#77(11)", "#80(v)"}), -28);
  EXPECT_EQ(Run({"#77(11)", "#172(v)"}), -28);
  // A device beyond the system's list cannot be opened: -28 when setting.
  EXPECT_EQ(Run({"#77(199;0)"}), -28);
}

}  // namespace
}  // namespace q7::test
