#include "platform/bedrock/tasks/VRunLoop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/bedrock/tasks/VTaskMgr.h"

namespace vkit {

namespace {

int WakeUpFD() {
  static const int sFD = [] {
    int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0) std::abort();  // no descriptor at start-up: nothing can wait
    return fd;
  }();
  return sFD;
}

[[maybe_unused]] const int gMadeAtStart = WakeUpFD();

}  // namespace

int VRunLoop::GetWakeUpDescriptor() { return WakeUpFD(); }

void VRunLoop::WakeUp() {
  uint64_t one = 1;
  // A full counter (EAGAIN) already means "wake up".
  [[maybe_unused]] ssize_t n = write(WakeUpFD(), &one, sizeof one);
}

void VRunLoop::WaitForWakeUp(sLONG timeoutMs) {
  pollfd p{WakeUpFD(), POLLIN, 0};
  if (timeoutMs != 0 && poll(&p, 1, timeoutMs < 0 ? -1 : timeoutMs) <= 0) return;
  uint64_t count;
  [[maybe_unused]] ssize_t n = read(WakeUpFD(), &count, sizeof count);
}

bool VRunLoop::RunLoopOnce(sLONG timeoutMs) {
  VTaskMgr* mgr = VTaskMgr::Get();
  VTask* main = mgr->GetMainTask();
  if (VTask::GetCurrent() != main) return false;
  VMessageQueue* queue = main->GetMessageQueue();
  sLONG8 deadline = timeoutMs < 0 ? -1 : mgr->GetMilliseconds() + timeoutMs;
  for (;;) {
    if (main->ExecuteMessages(false) > 0) return true;
    sLONG8 now = mgr->GetMilliseconds();
    if (deadline >= 0 && now >= deadline) return false;
    sLONG8 until = deadline;
    sLONG8 due = queue->GetNextDueTime();
    if (due >= 0 && (until < 0 || due < until)) until = due;
    // Real-time steps of at most 100 ms keep a replaced clock's deadlines honoured.
    sLONG wait = until < 0 ? 100 : sLONG(std::clamp<sLONG8>(until - now, 0, 100));
    WaitForWakeUp(wait);
  }
}

}  // namespace vkit
