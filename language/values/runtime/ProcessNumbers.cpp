#include "language/values/runtime/ProcessNumbers.h"

#include "app/VQ7ApplicationHooks.h"
#include "app/processes/Q7ProcessConstants.h"
#include "app/processes/VQ7ProcessGlobals.h"
#include "platform/bedrock/tasks/VTaskMgr.h"

namespace q7 {

using namespace vkit;

int processid() {
  // A task tagged by the process layer (fibers included) answers for itself; otherwise
  // the number the thread announced.
  const VTask* current = VTask::GetCurrent();
  if (current->GetKindTag() == kQ7TaskKindTag) return int(current->GetKindData());
  return GetCurrentThreadProcessNumber();
}

int getprocessid(const VTask* task) {
  if (!task) return kNoProcess;
  if (task == VTask::GetMain()) return 0;
  if (task->GetKindTag() == kQ7TaskKindTag) return int(task->GetKindData());
  return kNoProcess;
}

VRefPtr<VTask> getprocessVTask(int number) {
  if (number == 0) return VRefPtr<VTask>(VTask::GetMain());
  if (number < 0) return {};
  for (const VRefPtr<VTask>& task : VTaskMgr::Get()->GetTasks()) {
    if (task->GetKindTag() == kQ7TaskKindTag && task->GetKindData() == number &&
        task->GetState() != TS_DEAD)
      return task;
  }
  return {};
}

}  // namespace q7
