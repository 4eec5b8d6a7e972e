// Direct window updates: drawing or re-laying out a form window inside the process that
// owns it, at a moment the platform chooses. The main thread hands the work to the owner's
// fiber as a direct message and keeps scheduling until the owner has executed it; when that
// cannot be done safely now it declines, and the window is updated later through the
// owner's event queue.
#pragma once

#include "platform/bedrock/kernel/VTypes.h"

namespace vkit {
class VMessage;
}

namespace q7 {

// -1 changes the global block count; a process with a slot changes its own off count.
void SetDirectUpdate(vkit::sLONG number, bool allow);
bool FreeForDirectUpdate(vkit::sLONG number, bool checkQueue);
// The process has a direct message, or one being posted.
bool IsProcessEncoursUpdateOrGrow(vkit::sLONG number);
void ScheduleProcessesUntilDirectUpdateOrGrowFinished(vkit::sLONG number);
// Hands a message to the owner process and returns once it has executed it: as the
// owner's direct message when it waits on no flag, else posted to its task (it has allowed
// direct updates while waiting). From the main task only; false when the owner has no slot
// or already has a direct message.
bool HandOverDirectMessage(vkit::sLONG owner, vkit::VMessage* message);

// A process is trapped in an outside call: no direct update meanwhile.
void trappourprocess();
void detrappourprocess();

}  // namespace q7
