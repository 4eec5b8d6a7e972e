#include "language/engine/interpreter/StackGuard.h"

#include <cstddef>
#include <cstdint>

#include "platform/bedrock/tasks/VTask.h"
#include "platform/bedrock/tasks/VTaskMgr.h"

namespace q7 {

namespace {

// The measured span of the task measured last on this thread (see HasRoom).
thread_local const vkit::VTask* tTask = nullptr;
thread_local vkit::sLONG tTaskID = 0;
thread_local uintptr_t tFloor = 0, tTop = 0;

}  // namespace

uintptr_t StackGuard::Floor() {
  const vkit::VTask* task = vkit::VTask::GetCurrent();
  return task == tTask && (task ? task->GetID() : 0) == tTaskID ? tFloor : 0;
}

bool StackGuard::HasRoom() {
  // Every call asks: the stack a task runs on does not move, so once its lowest safe
  // address is known a call is a compare. The span is the one measured (floor to the
  // shallowest frame seen) of the task measured; anything else is measured again. The
  // task's ID joins its address in the key: a later task made at the same address (with a
  // stack elsewhere) is not taken for it.
  const auto sp = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  const vkit::VTask* task = vkit::VTask::GetCurrent();
  const vkit::sLONG taskID = task ? task->GetID() : 0;
  if (task == tTask && taskID == tTaskID && sp > tFloor && sp <= tTop) return true;
  // The free stack of the running thread or fiber; 0 when it is not known.
  const size_t free = vkit::VTaskMgr::Get()->GetCurrentFreeStackSize();
  if (free == 0) return true;
  if (free <= kReserve) return false;
  const uintptr_t floor = sp - free + kReserve;
  if (task != tTask || taskID != tTaskID || floor != tFloor) {
    tTask = task;
    tTaskID = taskID;
    tFloor = floor;
    tTop = sp;
  } else if (sp > tTop) {
    tTop = sp;
  }
  return true;
}

}  // namespace q7
