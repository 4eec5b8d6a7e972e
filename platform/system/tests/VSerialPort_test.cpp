// The serial port object: the settings word and port number decoded, the device list of a
// tty class folder, and the two sides of the pseudo-terminal pair talking to each other.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/system/VSerialDevices.h"
#include "platform/system/VSerialPort.h"

namespace vkit {
namespace {

namespace fs = std::filesystem;

TEST(VSerialPort, SettingsWordAndPortNumber) {
  const struct {
    sLONG port, settings;
    TParamPort want;  // speed, parity, data bits, stop bits, device, software, hardware
  } cases[] = {
      {101, 0xC000 + 0x0C00 + 10, {9600, 0, 8, 2, 1, 0, 0}},
      {8, 0x4000 + 0x0C00 + 0x3000 + 1022, {115200, 2, 8, 0, 8, 0, 0}},
      {9, 0x8000 + 0x0400 + 0x1000 + 46, {2400, 1, 7, 1, 9, 0, 0}},
      {20, 0x0800 + 4, {19200, 0, 6, 0, -2, 1, 0}},
      {31, 0, {57600, 0, 0, 0, -1, 0, 1}},
      {41, 1021, {230400, 0, 0, 0, -1, 0, 0}},
      {5, 3, {0, 0, 0, 0, 0, 0, 0}},  // an unknown speed code and a digit naming no device
      {312, 30, {3600, 0, 0, 0, 12, 0, 1}},
      {257, 14, {7200, 0, 0, 0, 57, 1, 0}},
  };
  for (const auto& c : cases) {
    TParamPort got;
    VSerialPort::GetParamPort(c.port, c.settings, &got);
    const sLONG g[] = {got.fSpeed, got.fParity, got.fDataBits, got.fStopBits, got.fDevice, got.fSoftwareFlow, got.fHardwareFlow};
    const sLONG w[] = {c.want.fSpeed, c.want.fParity, c.want.fDataBits, c.want.fStopBits, c.want.fDevice, c.want.fSoftwareFlow, c.want.fHardwareFlow};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(g[i], w[i]) << "port " << c.port << " field " << i;
  }
}

TEST(VSerialPort, DevicesAreTtyEntriesWithADeviceInNameOrder) {
  const fs::path root = fs::path(::testing::TempDir()) / ("tty_" + std::to_string(getpid()));
  fs::remove_all(root);
  const struct {
    const char* name;
    bool device;
  } entries[] = {{"ttyUSB0", true}, {"tty0", false}, {"ttyS1", true}, {"console", false}, {"ttyACM0", true}, {"ptmx", false}};
  for (const auto& e : entries) {
    fs::create_directories(root / e.name);
    if (e.device) fs::create_directory_symlink(root, root / e.name / "device");
  }
  EXPECT_EQ(ListSerialDevices(root.string()), (std::vector<std::string>{"ttyACM0", "ttyS1", "ttyUSB0"}));
  EXPECT_EQ(SerialDevicePath("ttyS1"), "/dev/ttyS1");
  EXPECT_TRUE(ListSerialDevices((root / "missing").string()).empty());
  fs::remove_all(root);
}

// Reads until count bytes came or about two seconds passed.
std::string ReadSome(VSerialPort& port, size_t count) {
  std::string out;
  for (int i = 0; i < 200 && out.size() < count; ++i) {
    if (port.CountAvailableBytes() > 0) {
      char buffer[VSerialPort::kBufferSize];
      out.append(buffer, size_t(port.Read(buffer, sLONG(count - out.size()))));
    } else {
      usleep(10000);
    }
  }
  return out;
}

TEST(VSerialPort, PseudoTerminalSidesTalkRaw) {
  const sLONG eightBits = 0x4000 + 0x0C00 + 10;
  VRefPtr<VSerialPort> master = AdoptRef(VSerialPort::Create(8, eightBits));
  VRefPtr<VSerialPort> slave = AdoptRef(VSerialPort::Create(9, eightBits));
  ASSERT_TRUE(master && slave);
  EXPECT_EQ(master->GetPortNumber(), 8);
  EXPECT_EQ(slave->GetSettings(), eightBits);
  // Every byte value, line ends and control characters included, arrives unchanged.
  std::string all;
  for (int i = 0; i < 256; ++i) all += char(i);
  EXPECT_EQ(master->Write(all.data(), sLONG(all.size())), 256);
  EXPECT_EQ(ReadSome(*slave, all.size()), all);
  EXPECT_EQ(slave->Write("\r\nok", 4), 4);
  EXPECT_EQ(ReadSome(*master, 4), "\r\nok");
  // Nothing waiting is no error; a write takes at most 1024 bytes.
  EXPECT_EQ(master->CountAvailableBytes(), 0);
  const std::string big(3000, 'x');
  EXPECT_EQ(slave->Write(big.data(), sLONG(big.size())), VSerialPort::kMaxWrite);
  EXPECT_EQ(ReadSome(*master, 1024).size(), 1024u);
  // Port 11 is no port; a device beyond the list is none.
  EXPECT_EQ(VSerialPort::Create(11, eightBits), nullptr);
  EXPECT_EQ(VSerialPort::Create(199, eightBits), nullptr);
}

}  // namespace
}  // namespace vkit
