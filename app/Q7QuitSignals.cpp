#include "app/Q7QuitSignals.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdint>

#include "app/processes/Q7SchedulerGlobals.h"

namespace q7 {

namespace {

std::atomic<int> sSignalFd{-1};

// Async-signal-safe: one write to the eventfd, errno kept for the code interrupted.
void WriteQuitSignal(int) {
  const int saved = errno;
  const int fd = sSignalFd.load(std::memory_order_relaxed);
  if (fd >= 0) {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(fd, &one, sizeof one);
  }
  errno = saved;
}

}  // namespace

bool InstallQuitSignals() {
  if (sSignalFd.load() >= 0) return true;
  const int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (fd < 0) return false;
  sSignalFd.store(fd);
  struct sigaction action = {};
  action.sa_handler = &WriteQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  return true;
}

bool TakeQuitSignal() {
  const int fd = sSignalFd.load();
  if (fd < 0) return false;
  uint64_t count = 0;
  return ::read(fd, &count, sizeof count) == ssize_t(sizeof count) && count > 0;
}

void RequestQuit() { quitglobal = true; }

bool IsQuitRequested() { return quitglobal; }

void ClearQuitRequest() { quitglobal = false; }

}  // namespace q7
