// Process numbers of the legacy layer: 0 is the main task, -1 no language process.
#pragma once

namespace q7 {

// The process number of the calling thread's task.
int processid();

}  // namespace q7
