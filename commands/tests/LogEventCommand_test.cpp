// LOG EVENT (667) run from methods: which argument is the destination, the message and the
// importance, and what reaches the program's logger.
#include <string>
#include <vector>

#include "CommandsTestSupport.h"
#include "app/Q7ProgramLog.h"

namespace q7::test {
namespace {

// Keeps what the program's logger is handed while it lives.
class LogCapture : public vkit::ILogListener {
 public:
  void Put(const vkit::VLogEntry& e) override {
    fLines.push_back(std::to_string(int(e.fLevel)) + " " + e.fMessage.ToUTF8() + " " +
                     (e.fComponent == vkit::FourCC("APPL") ? "APPL" : "?"));
  }
  std::vector<std::string> fLines;
};

using LogEventCommand = CommandsTest;

TEST_F(LogEventCommand, DestinationMessageAndImportance) {
  vkit::VRefPtr<LogCapture> capture = vkit::AdoptRef(new LogCapture);
  GetQ7ProgramLogger().AddLogListener(capture.Get());
  // A table of calls and what the logger receives (level 4 information, 5 warning, 6 error).
  struct Case {
    const char* fCall;
    const char* fLogged;  // empty: nothing reaches the program's logger
  } cases[] = {
      {"#667(5;\"plain\")", "4 plain APPL"},
      {"#667(5;\"warned\";1)", "5 warned APPL"},
      {"#667(5;\"failed\";2)", "6 failed APPL"},
      {"#667(4;\"engine\";0)", "4 engine APPL"},   // the engine's log, then the program's
      {"#667(\"no destination\")", ""},           // the system event log: nothing here
      {"#667(\"no destination\";2)", ""},
      {"#667(3;\"debug\")", ""},                  // the debug log is not kept yet
      {"#667(9;\"unknown\")", ""},
  };
  for (const Case& c : cases) {
    capture->fLines.clear();
    EXPECT_EQ(0, Run({c.fCall})) << c.fCall;
    const std::string got = capture->fLines.empty() ? "" : capture->fLines.back();
    EXPECT_EQ(c.fLogged, got) << c.fCall;
    EXPECT_LE(capture->fLines.size(), 1u) << c.fCall;
  }
  GetQ7ProgramLogger().RemoveLogListener(capture.Get());
}

}  // namespace
}  // namespace q7::test
