#include "platform/system/VProcessLauncher.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/system/SystemErrors.h"

extern char** environ;

namespace vkit {

namespace {

sLONG8 NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Writing to a pipe whose reader is gone raises SIGPIPE, which would end this whole process:
// the signal is blocked in this thread while writing, and a pending one is consumed after.
class StBlockSigPipe {
 public:
  StBlockSigPipe() {
    sigemptyset(&fSet);
    sigaddset(&fSet, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    fWasPending = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &fSet, &fOld);
  }
  ~StBlockSigPipe() {
    if (!fWasPending) {
      timespec zero = {0, 0};
      while (sigtimedwait(&fSet, nullptr, &zero) > 0) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &fOld, nullptr);
  }

 private:
  sigset_t fSet, fOld;
  bool fWasPending = false;
};

VError PushStartError(const VString& inProgram, int inErrno) {
  auto* err = new VErrorBase(VE_PROCESS_CANNOT_START, inErrno);
  err->SetParameter(VString("path"), inProgram);
  err->SetParameter(VString("reason"), VString(std::strerror(inErrno)));
  return PushErrorAndRelease(err);
}

}  // namespace

VProcessLauncher::~VProcessLauncher() {
  if (fPid > 0) _Reap(false);  // collects a child that already ended; one still running runs on
  for (int i = 0; i < 3; ++i) _ClosePipe(i);
  CloseFd(fPidFd);
}

VError VProcessLauncher::CreateArgumentsFromFullCommandLine(const VString& inCommandLine) {
  std::vector<VString> arguments;
  VError err = SplitCommandLine(inCommandLine, arguments);
  if (err == VE_OK) fArguments = std::move(arguments);
  return err;
}

VError VProcessLauncher::Start() {
  if (fPid >= 0) return ThrowError(VE_INVALID_PARAMETER);
  if (fArguments.empty() || fArguments[0].IsEmpty()) return ThrowError(VE_PROCESS_BAD_COMMAND_LINE);

  std::vector<std::string> args;
  for (const VString& a : fArguments) {
    if (a.FindUniChar(0) > 0) return ThrowError(VE_PROCESS_BAD_COMMAND_LINE, a);
    args.push_back(a.ToUTF8());
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> envBlock;
  std::vector<char*> envp;
  if (!fEnvironment.IsEmpty()) {
    envBlock = fEnvironment.MergeWithProcessEnvironment();
    for (std::string& e : envBlock) envp.push_back(e.data());
    envp.push_back(nullptr);
  }

  // Pipes are close-on-exec so that children started meanwhile by other threads do not
  // inherit them; dup2 onto 0, 1, 2 clears the flag in our child.
  int childEnds[3] = {-1, -1, -1};
  auto closeAll = [&] {
    for (int i = 0; i < 3; ++i) {
      CloseFd(childEnds[i]);
      CloseFd(fPipes[i]);
    }
  };
  for (int i = 0; i < 3; ++i) {
    if (!fRedirect[i]) continue;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
      int e = errno;
      closeAll();
      return PushStartError(fArguments[0], e);
    }
    childEnds[i] = i == 0 ? fds[0] : fds[1];
    fPipes[i] = i == 0 ? fds[1] : fds[0];
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int i = 0; i < 3; ++i)
    if (childEnds[i] >= 0) posix_spawn_file_actions_adddup2(&actions, childEnds[i], i);
  std::string directory = fDirectory.ToUTF8();
  if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());

  // The child starts with no blocked signals and the usual dispositions, whatever this
  // process chose for itself.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t mask, defaults;
  sigemptyset(&mask);
  sigemptyset(&defaults);
  for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD, SIGUSR1, SIGUSR2}) sigaddset(&defaults, sig);
  posix_spawnattr_setsigmask(&attr, &mask);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  char** env = envp.empty() ? environ : envp.data();
  pid_t pid = -1;
  int rc = args[0].find('/') == std::string::npos
               ? posix_spawnp(&pid, args[0].c_str(), &actions, &attr, argv.data(), env)
               : posix_spawn(&pid, args[0].c_str(), &actions, &attr, argv.data(), env);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  for (int i = 0; i < 3; ++i) CloseFd(childEnds[i]);
  if (rc != 0) {
    closeAll();
    return PushStartError(fArguments[0], rc);
  }

  fPid = pid;
  fStartTime = NowMs();
  for (int i = 0; i < 3; ++i)
    if (fPipes[i] >= 0) fcntl(fPipes[i], F_SETFL, fcntl(fPipes[i], F_GETFL) | O_NONBLOCK);
  // A descriptor that becomes readable when the child ends lets the waits sleep in poll.
  fPidFd = int(syscall(SYS_pidfd_open, pid, 0));
  return VE_OK;
}

sLONG8 VProcessLauncher::_Deadline() const { return fWaitTime < 0 ? -1 : fStartTime + fWaitTime; }

void VProcessLauncher::_ClosePipe(int inStream) { CloseFd(fPipes[inStream]); }

bool VProcessLauncher::_Reap(bool inBlock) {
  if (fEnded || fPid <= 0) return fEnded;
  int status = 0;
  pid_t r;
  do {
    r = waitpid(fPid, &status, inBlock ? 0 : WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == fPid || r < 0) {
    // r < 0: someone else collected the child (SIGCHLD ignored); its status is lost.
    fEnded = true;
    fWaitStatus = r == fPid ? status : (255 << 8);
    CloseFd(fPidFd);
  }
  return fEnded;
}

bool VProcessLauncher::HasEnded() { return _Reap(false); }

sLONG VProcessLauncher::GetExitStatus() const {
  if (!fEnded) return -1;
  if (WIFEXITED(fWaitStatus)) return WEXITSTATUS(fWaitStatus);
  if (WIFSIGNALED(fWaitStatus)) return 128 + WTERMSIG(fWaitStatus);
  return -1;
}

bool VProcessLauncher::_ReadPipe(int inStream) {
  int& fd = fPipes[inStream];
  char chunk[65536];
  while (fd >= 0) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n > 0) {
      std::string& buffer = fCaptured[inStream];
      VSize unread = buffer.size() - fReadPos[inStream];
      VSize room = unread < fMaxCapture ? fMaxCapture - unread : 0;
      if (VSize(n) > room) fTruncated = true;
      buffer.append(chunk, std::min(VSize(n), room));
    } else if (n == 0) {
      _ClosePipe(inStream);
    } else if (errno == EINTR) {
      continue;
    } else {
      if (errno != EAGAIN && errno != EWOULDBLOCK) _ClosePipe(inStream);
      break;
    }
  }
  return fd >= 0;
}

void VProcessLauncher::_DrainOnce(int inPollTimeoutMs, bool inWantWrite) {
  pollfd fds[4];
  int streams[4];
  nfds_t n = 0;
  if (inWantWrite && fPendingSize > 0 && fPipes[0] >= 0) {
    fds[n] = {fPipes[0], POLLOUT, 0};
    streams[n++] = 0;
  }
  for (int i = 1; i <= 2; ++i)
    if (fPipes[i] >= 0) {
      fds[n] = {fPipes[i], POLLIN, 0};
      streams[n++] = i;
    }
  if (!fEnded && fPidFd >= 0) {
    fds[n] = {fPidFd, POLLIN, 0};
    streams[n++] = -1;
  }
  int ready = poll(fds, n, inPollTimeoutMs);
  if (ready > 0) {
    for (nfds_t i = 0; i < n; ++i) {
      if (!fds[i].revents) continue;
      if (streams[i] > 0) {
        _ReadPipe(streams[i]);
      } else if (streams[i] == 0) {
        ssize_t w = write(fPipes[0], fPendingWrite, std::min<VSize>(fPendingSize, 65536));
        if (w > 0) {
          fPendingWrite += w;
          fPendingSize -= VSize(w);
        } else if (w < 0 && errno != EAGAIN && errno != EINTR) {
          fWriteFailed = true;  // EPIPE: the child closed its input
          _ClosePipe(0);
        }
      }
    }
  }
  _Reap(false);
}

template <class Condition>
bool VProcessLauncher::_Pump(sLONG8 inDeadline, Condition inDone) {
  while (!inDone()) {
    sLONG8 now = NowMs();
    if (inDeadline >= 0 && now >= inDeadline) return inDone();
    // Without a descriptor for the child's end, look at it every 20 ms.
    sLONG8 slice = fPidFd >= 0 || fEnded ? 1000 : 20;
    if (inDeadline >= 0) slice = std::min(slice, inDeadline - now);
    _DrainOnce(int(slice), true);
  }
  return true;
}

sLONG VProcessLauncher::WriteToChild(const void* inData, VSize inSize) {
  if (fPipes[0] < 0) return -1;
  if (inSize == 0) return 0;
  StBlockSigPipe noSigPipe;
  fPendingWrite = static_cast<const char*>(inData);
  fPendingSize = inSize;
  fWriteFailed = false;
  _Pump(_Deadline(), [this] { return fPendingSize == 0 || fWriteFailed || fPipes[0] < 0; });
  VSize written = inSize - fPendingSize;
  fPendingWrite = nullptr;
  fPendingSize = 0;
  return written > 0 || !fWriteFailed ? sLONG(std::min<VSize>(written, 0x7FFFFFFF)) : -1;
}

void VProcessLauncher::CloseStandardInput() { _ClosePipe(0); }

sLONG VProcessLauncher::_Read(int inStream, void* outBuffer, VSize inSize) {
  if (inSize == 0) return 0;
  std::string& buffer = fCaptured[inStream];
  VSize& pos = fReadPos[inStream];
  if (buffer.size() == pos) _Pump(_Deadline(), [&] { return buffer.size() > pos || fPipes[inStream] < 0; });
  if (buffer.size() == pos) return -1;
  VSize n = std::min({inSize, buffer.size() - pos, VSize(0x7FFFFFFF)});
  std::memcpy(outBuffer, buffer.data() + pos, n);
  pos += n;
  if (pos == buffer.size()) {
    buffer.clear();
    pos = 0;
  } else if (pos >= 65536 && pos * 2 >= buffer.size()) {
    buffer.erase(0, pos);  // amortized: at most once per half of the buffer read
    pos = 0;
  }
  return sLONG(n);
}

std::string VProcessLauncher::_Take(int inStream) {
  std::string rest = fCaptured[inStream].substr(fReadPos[inStream]);
  fCaptured[inStream].clear();
  fReadPos[inStream] = 0;
  return rest;
}

bool VProcessLauncher::Wait(sLONG inTimeoutMs) {
  if (fPid < 0) return false;
  sLONG8 deadline = inTimeoutMs < 0 ? -1 : NowMs() + inTimeoutMs;
  _Pump(deadline, [this] { return fEnded; });
  if (fEnded) {
    // What the child wrote before it ended is still in the pipes.
    _ReadPipe(1);
    _ReadPipe(2);
  }
  return fEnded;
}

void VProcessLauncher::Kill() {
  if (fPid <= 0 || fEnded) return;
  kill(fPid, SIGKILL);
  _Reap(true);
  _ReadPipe(1);
  _ReadPipe(2);
}

sLONG VProcessLauncher::Shutdown(bool inKill, bool inDontWait) {
  if (fPid < 0) {
    ThrowError(VE_PROCESS_NOT_STARTED);
    return -1;
  }
  CloseStandardInput();
  if (inKill) Kill();
  if (!fEnded && (inDontWait || fWaitTime == 0)) return HasEnded() ? GetExitStatus() : 0;
  if (!fEnded) {
    sLONG8 deadline = _Deadline();
    if (!Wait(deadline < 0 ? -1 : sLONG(std::max<sLONG8>(0, deadline - NowMs())))) {
      Kill();
      ThrowError(VE_PROCESS_TIMEOUT, fArguments.empty() ? VString() : fArguments[0]);
      return -1;
    }
  }
  return GetExitStatus();
}

}  // namespace vkit
