// Process numbers of the legacy layer: 0 is the main task, -1 no language process.
#pragma once

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/tasks/VTask.h"

namespace q7 {

// The process number of the calling task.
int processid();
// The process number of a task: 0 for the main task, the number for a task tagged as
// running a language process, -1 for other tasks and for none.
int getprocessid(const vkit::VTask* task);
// The task that runs the language process of that number, or none.
vkit::VRefPtr<vkit::VTask> getprocessVTask(int number);

}  // namespace q7
