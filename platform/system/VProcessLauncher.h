// Starts a program with posix_spawn: arguments are handed over as a list, never through a
// shell. Optional pipes to its standard input, output and error; waits with a time-out.
// One launcher starts one child and belongs to one thread at a time.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/bedrock/errors/VError.h"
#include "platform/bedrock/text/VString.h"
#include "platform/system/VEnvironmentVariables.h"

namespace vkit {

class VProcessLauncher {
 public:
  VProcessLauncher() = default;
  // Closes the pipes but neither kills nor waits for the child: a program started to run on
  // (an updater, a non-blocking launch) outlives its launcher.
  ~VProcessLauncher();
  VProcessLauncher(const VProcessLauncher&) = delete;
  VProcessLauncher& operator=(const VProcessLauncher&) = delete;

  // Splits a command line into the program and its arguments the way a shell would split
  // words, without running one: blanks separate words; '…' keeps everything literally;
  // "…" keeps everything but \" \\ \$ and \` which drop their backslash; outside quotes a
  // backslash keeps the next character. Nothing is expanded ($, *, ~ stay as they are).
  // VE_PROCESS_BAD_COMMAND_LINE for an unbalanced quote or a trailing backslash.
  static VError SplitCommandLine(const VString& inCommandLine, std::vector<VString>& outArguments);
  VError CreateArgumentsFromFullCommandLine(const VString& inCommandLine);
  // The program (first) and its arguments. A program without '/' is looked up in PATH.
  void SetArguments(const std::vector<VString>& inArguments) { fArguments = inArguments; }
  void AddArgument(const VString& inArgument) { fArguments.push_back(inArgument); }
  const std::vector<VString>& GetArguments() const { return fArguments; }

  void SetDefaultDirectory(const VString& inFolder) { fDirectory = inFolder; }
  // Added to (or replacing) this process's environment for the child.
  void SetEnvironmentVariables(const VEnvironmentVariables& inVariables) { fEnvironment = inVariables; }
  // Pipes, all on by default; a stream without its pipe is inherited from this process.
  void SetRedirectStandardInput(bool inRedirect) { fRedirect[0] = inRedirect; }
  void SetRedirectStandardOutput(bool inRedirect) { fRedirect[1] = inRedirect; }
  void SetRedirectStandardError(bool inRedirect) { fRedirect[2] = inRedirect; }
  // How long Shutdown and the reads wait, counted from Start: < 0 without limit (the default),
  // 0 not at all (the child runs on), > 0 that many milliseconds, after which the child is killed.
  void SetWaitTime(sLONG inMs) { fWaitTime = inMs; }
  // Output kept from each stream beyond what the caller read; the excess is dropped.
  void SetMaxCaptureSize(VSize inBytes) { fMaxCapture = inBytes; }

  VError Start();
  pid_t GetPid() const { return fPid; }
  bool HasEnded();
  // Valid once ended: the exit code, or 128 + the signal that ended the child.
  sLONG GetExitStatus() const;

  // Writes everything (draining the child's output meanwhile, so that neither side blocks);
  // answers the bytes written, -1 once the child closed its input.
  sLONG WriteToChild(const void* inData, VSize inSize);
  void CloseStandardInput();
  // Answers > 0 bytes, or -1 at the end of the stream or when the wait time is over.
  sLONG ReadFromChild(void* outBuffer, VSize inSize) { return _Read(1, outBuffer, inSize); }
  sLONG ReadErrorFromChild(void* outBuffer, VSize inSize) { return _Read(2, outBuffer, inSize); }
  // The output not read yet, whole (the pipes are drained while waiting).
  std::string TakeStandardOutput() { return _Take(1); }
  std::string TakeStandardError() { return _Take(2); }
  bool IsOutputTruncated() const { return fTruncated; }

  // Waits for the end of the child at most inTimeoutMs (< 0: without limit); true once ended.
  bool Wait(sLONG inTimeoutMs);
  // Ends the child with SIGKILL and collects it.
  void Kill();
  // Closes the child's input, then waits as the wait time says. Answers 0 when the child ended
  // with status 0 (or runs on with a wait time of 0), its exit status when it ended otherwise,
  // -1 when it was killed for outliving the wait time (VE_PROCESS_TIMEOUT is thrown) or when
  // nothing was started. inKill kills it first; inDontWait returns at once.
  sLONG Shutdown(bool inKill = false, bool inDontWait = false);

 private:
  // Moves data between the pipes and the buffers until the condition holds or the deadline
  // (steady ms, < 0 none) passes; answers whether the condition holds.
  template <class Condition>
  bool _Pump(sLONG8 inDeadline, Condition inDone);
  void _DrainOnce(int inPollTimeoutMs, bool inWantWrite);
  bool _ReadPipe(int inStream);
  bool _Reap(bool inBlock);
  sLONG _Read(int inStream, void* outBuffer, VSize inSize);
  std::string _Take(int inStream);
  void _ClosePipe(int inStream);
  sLONG8 _Deadline() const;

  std::vector<VString> fArguments;
  VString fDirectory;
  VEnvironmentVariables fEnvironment;
  bool fRedirect[3] = {true, true, true};
  sLONG fWaitTime = -1;
  VSize fMaxCapture = VSize(64) << 20;

  pid_t fPid = -1;
  int fPidFd = -1;
  int fPipes[3] = {-1, -1, -1};  // our ends: child's stdin (write), stdout, stderr (read)
  std::string fCaptured[3];
  VSize fReadPos[3] = {0, 0, 0};  // what the caller already read of fCaptured
  bool fTruncated = false;
  bool fEnded = false;
  int fWaitStatus = 0;
  sLONG8 fStartTime = 0;
  // Writing in progress: what is left of it.
  const char* fPendingWrite = nullptr;
  VSize fPendingSize = 0;
  bool fWriteFailed = false;
};

}  // namespace vkit
