#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/system/SystemErrors.h"
#include "platform/system/VDocumentOpener.h"
#include "platform/system/VProcessLauncher.h"

using namespace vkit;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> Split(const char* inCommandLine, VError* outError = nullptr) {
  StErrorContextInstaller ctx(false);
  std::vector<VString> args;
  VError err = VProcessLauncher::SplitCommandLine(VString(inCommandLine), args);
  if (outError) *outError = err;
  std::vector<std::string> out;
  for (auto& a : args) out.push_back(a.ToUTF8());
  return out;
}

struct RunResult {
  sLONG fStatus;
  std::string fOut, fErr;
};

RunResult RunCommand(std::vector<VString> inArgs, const std::string& inInput = "", sLONG inWaitTime = -1,
               VEnvironmentVariables* inEnv = nullptr, const char* inDir = nullptr) {
  VProcessLauncher launcher;
  launcher.SetArguments(inArgs);
  launcher.SetWaitTime(inWaitTime);
  if (inEnv) launcher.SetEnvironmentVariables(*inEnv);
  if (inDir) launcher.SetDefaultDirectory(VString(inDir));
  EXPECT_EQ(launcher.Start(), VE_OK);
  EXPECT_GT(launcher.GetPid(), 0);
  if (!inInput.empty()) {
    EXPECT_EQ(launcher.WriteToChild(inInput.data(), inInput.size()), sLONG(inInput.size()));
  }
  RunResult r;
  r.fStatus = launcher.Shutdown();
  r.fOut = launcher.TakeStandardOutput();
  r.fErr = launcher.TakeStandardError();
  return r;
}

}  // namespace

TEST(VProcessLauncher, SplitsCommandLinesLikeAShellWithoutOne) {
  struct Case {
    const char* fLine;
    std::vector<std::string> fArgs;
  } cases[] = {
      {"echo hello  world", {"echo", "hello", "world"}},
      {"  \tls\t-l  ", {"ls", "-l"}},
      {"open -a '/Applications/My App' --args --pid 12", {"open", "-a", "/Applications/My App", "--args", "--pid", "12"}},
      {R"(say "a \"quoted\" word" 'it''s')", {"say", "a \"quoted\" word", "its"}},
      {R"(a\ b c\\d "x\ny" 'l\t')", {"a b", "c\\d", "x\\ny", "l\\t"}},
      {R"(x "" '' y)", {"x", "", "", "y"}},
      {"cmd $HOME * ~ ;rm -rf /", {"cmd", "$HOME", "*", "~", ";rm", "-rf", "/"}},
      {"pre\"mid dle\"post", {"premid dlepost"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    VError err = VE_UNKNOWN_ERROR;
    EXPECT_EQ(Split(c.fLine, &err), c.fArgs) << c.fLine;
    EXPECT_EQ(err, VE_OK) << c.fLine;
  }
  for (const char* bad : {"echo 'open", "echo \"open", "echo trailing\\"}) {
    VError err = VE_OK;
    Split(bad, &err);
    EXPECT_EQ(err, VE_PROCESS_BAD_COMMAND_LINE) << bad;
  }
}

TEST(VProcessLauncher, RunsProgramsAndCapturesOutputAndStatus) {
  RunResult echo = RunCommand({VString("/bin/echo"), VString("hello"), VString("a b;c")});
  EXPECT_EQ(echo.fStatus, 0);
  EXPECT_EQ(echo.fOut, "hello a b;c\n");

  RunResult exit3 = RunCommand({VString("/bin/sh"), VString("-c"), VString("echo oops >&2; exit 3")});
  EXPECT_EQ(exit3.fStatus, 3);
  EXPECT_EQ(exit3.fErr, "oops\n");

  // Program found in PATH; input piped through; a megabyte each way does not dead-lock.
  std::string big(1 << 20, 'x');
  RunResult cat = RunCommand({VString("cat")}, big);
  EXPECT_EQ(cat.fStatus, 0);
  EXPECT_EQ(cat.fOut.size(), big.size());

  // Environment added to ours, and working folder.
  VEnvironmentVariables env;
  EXPECT_TRUE(env.SetEnvironmentVariable(VString("Q7_TEST_VAR"), VString("v=1 2")));
  EXPECT_FALSE(env.SetEnvironmentVariable(VString("BAD=NAME"), VString("x")));
  RunResult sh = RunCommand({VString("/bin/sh"), VString("-c"), VString("printf '%s|%s|%s' \"$Q7_TEST_VAR\" \"$PWD\" \"${HOME:+home}\"")},
                      "", -1, &env, "/");
  EXPECT_EQ(sh.fOut, "v=1 2|/|home");
}

TEST(VProcessLauncher, ReadsInChunksAndWritesToAClosedInput) {
  VProcessLauncher launcher;
  ASSERT_EQ(launcher.CreateArgumentsFromFullCommandLine(VString("/bin/sh -c 'exec 0<&-; echo 0123456789'")), VE_OK);
  ASSERT_EQ(launcher.Start(), VE_OK);
  ASSERT_TRUE(launcher.Wait(5000));
  // The child closed its input: writing fails without raising SIGPIPE.
  std::string data(1 << 17, 'y');
  EXPECT_EQ(launcher.WriteToChild(data.data(), data.size()), -1);
  launcher.CloseStandardInput();
  std::string out;
  char chunk[4];
  for (sLONG n; (n = launcher.ReadFromChild(chunk, sizeof chunk)) != -1;) out.append(chunk, size_t(n));
  EXPECT_EQ(out, "0123456789\n");
  EXPECT_EQ(launcher.Shutdown(), 0);
}

TEST(VProcessLauncher, WaitTimeKillsAChildThatOutlivesIt) {
  StErrorContextInstaller ctx(false);
  auto start = std::chrono::steady_clock::now();
  VProcessLauncher launcher;
  launcher.SetArguments({VString("/bin/sleep"), VString("30")});
  launcher.SetWaitTime(200);
  ASSERT_EQ(launcher.Start(), VE_OK);
  char c;
  EXPECT_EQ(launcher.ReadFromChild(&c, 1), -1);  // nothing came within the wait time
  EXPECT_EQ(launcher.Shutdown(), -1);
  EXPECT_EQ(ctx.GetLastError(), VE_PROCESS_TIMEOUT);
  EXPECT_TRUE(launcher.HasEnded());
  EXPECT_EQ(launcher.GetExitStatus(), 128 + 9);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

  // A wait time of 0 lets the child run on; Wait and Kill end it.
  VProcessLauncher detached;
  detached.SetArguments({VString("/bin/sleep"), VString("30")});
  detached.SetWaitTime(0);
  ASSERT_EQ(detached.Start(), VE_OK);
  EXPECT_EQ(detached.Shutdown(), 0);
  EXPECT_FALSE(detached.Wait(50));
  detached.Kill();
  EXPECT_TRUE(detached.HasEnded());
}

TEST(VProcessLauncher, StartErrors) {
  StErrorContextInstaller ctx(false);
  VProcessLauncher missing;
  missing.SetArguments({VString("/nonexistent/program")});
  EXPECT_EQ(missing.Start(), VE_PROCESS_CANNOT_START);
  EXPECT_EQ(missing.Shutdown(), -1);
  VProcessLauncher empty;
  EXPECT_EQ(empty.Start(), VE_PROCESS_BAD_COMMAND_LINE);
  VProcessLauncher notInPath;
  notInPath.SetArguments({VString("q7-no-such-program")});
  EXPECT_EQ(notInPath.Start(), VE_PROCESS_CANNOT_START);
}

TEST(VDocumentOpener, HandsTheTargetAsOneArgument) {
  StErrorContextInstaller ctx(false);
  fs::path dir = fs::temp_directory_path() / ("q7_opener_" + std::to_string(getpid()));
  fs::create_directories(dir);
  // "touch" in place of xdg-open: the address arrives whole, spaces and ';' included.
  VDocumentOpener::SetOpenerProgram(VString("touch"));
  fs::path marker = dir / "a b;echo x";
  EXPECT_EQ(VDocumentOpener::OpenURL(VString(marker.string())), VE_OK);
  for (int i = 0; i < 200 && !fs::exists(marker); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(fs::exists(marker));
  EXPECT_EQ(VDocumentOpener::OpenURL(VString("--help")), VE_INVALID_PARAMETER);
  EXPECT_EQ(VDocumentOpener::OpenFile(VString((dir / "missing").string())), VE_FILE_NOT_FOUND);
  VDocumentOpener::SetOpenerProgram(VString("xdg-open"));
  fs::remove_all(dir);
}
