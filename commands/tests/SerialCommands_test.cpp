// The serial port list (from a tty class folder made for the test, and the system's own
// through the dispatcher) and the channel time-out.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "CommandsTestSupport.h"
#include "commands/SerialDevices.h"

namespace q7::test {
namespace {

namespace fs = std::filesystem;

TEST(SerialDevices, OnlyEntriesWithADeviceInNameOrder) {
  const fs::path root = fs::path(::testing::TempDir()) / ("tty_" + std::to_string(getpid()));
  fs::remove_all(root);
  struct Entry {
    const char* name;
    bool device;
  } entries[] = {{"ttyUSB0", true}, {"tty0", false}, {"ttyS1", true}, {"console", false}, {"ttyACM0", true}, {"ptmx", false}};
  for (const Entry& e : entries) {
    fs::create_directories(root / e.name);
    if (e.device) fs::create_directory_symlink(root, root / e.name / "device");
  }
  EXPECT_EQ(ListSerialDevices(root.string()), (std::vector<std::string>{"ttyACM0", "ttyS1", "ttyUSB0"}));
  EXPECT_EQ(SerialDevicePath("ttyS1"), "/dev/ttyS1");
  EXPECT_TRUE(ListSerialDevices((root / "missing").string()).empty());
  fs::remove_all(root);
}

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

}  // namespace
}  // namespace q7::test
